/*
 * Builds the chart as one string of SVG text. The constructor scans the points of every series
 * once and fits both axes, so all series share one scale. Write then walks the ticks and series,
 * turns data values into picture coordinates through ScreenX and ScreenY, and appends elements
 * with the Line and Text helpers. SVG paints later elements over earlier ones, so the order of the
 * appends is the order of the layers: background, grid, axes, curves.
 */
#include "app/SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace app {
namespace {

// Distinct on white and for the common kinds of colour blindness.
constexpr const char* SERIES_COLOURS[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                          "#e69f00", "#56b4e9", "#000000"};

// Coordinates with two decimals at most, without trailing zeros.
std::string Number(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // "%.2f" gives a finite value a decimal point, which stops this loop before it can eat zeros
    // of the whole part: "100.00" becomes "100.", then "100".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is stripped to "-0".
    return s == "-0" ? "0" : s;
}

// A tick label with as many decimals as the step needs.
std::string TickLabel(double value, double step) {
    // A step of 0.05 gives -log10 = 1.30, so two decimals. The 1e-9 keeps an exact power such as
    // 0.01 at two when the logarithm lands a hair above 2.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", std::min(decimals, 6), value);
    return std::string(text) == "-0" ? "0" : text;
}

// The style goes in unescaped, so it must already be well-formed attribute text.
void Line(std::string& out, double x1, double y1, double x2, double y2, const char* style) {
    out += "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
           "\" y2=\"" + Number(y2) + "\" " + style + "/>\n";
}

// Only the text is escaped here; the attributes are inserted as they are.
void Text(std::string& out, double x, double y, const std::string& text, const char* attributes) {
    out += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" " + attributes + ">" +
           XmlEscape(text) + "</text>\n";
}

}  // namespace

// Fit(0, 100, 6) has a raw step of 16.67, which is 1.667 times 10, so the step becomes 20 and the
// axis runs 0 to 100 in five steps. The step is rounded up, never down, so the count stays near
// the request; rounding both ends outward can add one.
PlotAxis PlotAxis::Fit(double low, double high, int ticks) {
    low = std::min(low, 0.0);
    // All-zero data, or a single negative value, leaves no span, and the logarithm below needs a
    // positive one.
    if (!(high > low))
        high = low + 1;
    const double raw = (high - low) / std::max(ticks, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
    // The small tolerance keeps a maximum that is already round from gaining a step.
    return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step};
}

SvgPlot::SvgPlot(PlotLabels labels, std::vector<PlotSeries> series)
    : labels_(std::move(labels)), series_(std::move(series)) {
    // Inverted infinities let the first point replace both ends; if they are still inverted after
    // the loop, there was no point.
    double xLow = std::numeric_limits<double>::infinity(), xHigh = -xLow;
    double yLow = xLow, yHigh = -xLow;
    for (const PlotSeries& s : series_)
        for (const PlotPoint& p : s.points) {
            xLow = std::min(xLow, p.x);
            xHigh = std::max(xHigh, p.x);
            yLow = std::min(yLow, p.y);
            yHigh = std::max(yHigh, p.y);
        }
    if (xLow > xHigh)  // no points at all
        xLow = xHigh = yLow = yHigh = 0;
    // With no points both axes become 0 to 1 in steps of 0.2, so Write still has a span to divide
    // by.
    x_ = PlotAxis::Fit(xLow, xHigh, TICKS);
    y_ = PlotAxis::Fit(yLow, yHigh, TICKS);
}

// On an axis from 0 to 100, x = 50 falls at 80 + 0.5 * 620 = 390.
double SvgPlot::ScreenX(double x) const {
    return LEFT + (x - x_.min) / (x_.max - x_.min) * (RIGHT - LEFT);
}

// Subtracting from BOTTOM turns the axis over: 25 on an axis from 0 to 100 falls at 440 - 0.25 *
// 390 = 342.5.
double SvgPlot::ScreenY(double y) const {
    return BOTTOM - (y - y_.min) / (y_.max - y_.min) * (BOTTOM - TOP);
}

std::string SvgPlot::Write() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(WIDTH) + "\" height=\"" +
           Number(HEIGHT) + "\" viewBox=\"0 0 " + Number(WIDTH) + " " + Number(HEIGHT) +
           "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + Number(WIDTH) + "\" height=\"" + Number(HEIGHT) +
           "\" fill=\"#ffffff\"/>\n";
    Text(out, (LEFT + RIGHT) / 2, TOP - 20, labels_.title,
         "text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\"");

    // The quotient may come out as 4.9999999, which a plain cast would cut to 4, losing the last
    // tick.
    const int xTicks = int(std::lround((x_.max - x_.min) / x_.step));
    for (int i = 0; i <= xTicks; ++i) {
        // Multiplying by the index avoids the error that repeated adding of the step would pile
        // up.
        const double value = x_.min + i * x_.step, at = ScreenX(value);
        Line(out, at, TOP, at, BOTTOM, "stroke=\"#e0e0e0\"");
        Line(out, at, BOTTOM, at, BOTTOM + 5, "stroke=\"#000000\"");
        Text(out, at, BOTTOM + 20, TickLabel(value, x_.step), "text-anchor=\"middle\"");
    }
    const int yTicks = int(std::lround((y_.max - y_.min) / y_.step));
    for (int i = 0; i <= yTicks; ++i) {
        const double value = y_.min + i * y_.step, at = ScreenY(value);
        Line(out, LEFT, at, RIGHT, at, "stroke=\"#e0e0e0\"");
        Line(out, LEFT - 5, at, LEFT, at, "stroke=\"#000000\"");
        // SVG places text by its baseline; the 4 pixels down bring the digits level with the grid
        // line.
        Text(out, LEFT - 8, at + 4, TickLabel(value, y_.step), "text-anchor=\"end\"");
    }
    // The axes come after the grid, whose first lines would otherwise paint over them.
    Line(out, LEFT, BOTTOM, RIGHT, BOTTOM, "stroke=\"#000000\"");
    Line(out, LEFT, TOP, LEFT, BOTTOM, "stroke=\"#000000\"");
    Text(out, (LEFT + RIGHT) / 2, BOTTOM + 45, labels_.xLabel, "text-anchor=\"middle\"");
    const std::string yMiddle = Number((TOP + BOTTOM) / 2);
    // The rotation turns about the text's own anchor, (20, 245), so the label stays in place while
    // it turns.
    Text(out, 20, (TOP + BOTTOM) / 2, labels_.yLabel,
         ("text-anchor=\"middle\" transform=\"rotate(-90 20 " + yMiddle + ")\"").c_str());

    for (size_t i = 0; i < series_.size(); ++i) {
        // The colours repeat from the eighth series on.
        const std::string colour = SERIES_COLOURS[i % std::size(SERIES_COLOURS)];
        // A series without points draws no curve but keeps its legend row and its colour.
        if (!series_[i].points.empty()) {
            out += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\" points=\"";
            for (size_t k = 0; k < series_[i].points.size(); ++k) {
                const PlotPoint& p = series_[i].points[k];
                out += (k ? " " : "") + Number(ScreenX(p.x)) + "," + Number(ScreenY(p.y));
            }
            out += "\"/>\n";
        }
        // Legend rows are 22 pixels apart: the third is at 50 + 10 + 44 = 104.
        const double at = TOP + 10 + 22 * double(i);
        Line(out, RIGHT + 20, at, RIGHT + 44, at,
             ("stroke=\"" + colour + "\" stroke-width=\"3\"").c_str());
        Text(out, RIGHT + 50, at + 4, series_[i].name, "");
    }
    out += "</svg>\n";
    return out;
}

// Each input character is looked at once, so the ampersand of an entity written here is not
// escaped again. Bytes of multi-byte UTF-8 characters match no case and pass through unchanged.
std::string XmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace app
