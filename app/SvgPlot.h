#pragma once
// A small line chart written as a plain, self-contained SVG document: axes with round ticks and
// labels, one polyline per series and a legend. No libraries; the text is built here.
#include <string>
#include <vector>

namespace app {

struct PlotPoint {
    double x = 0;
    double y = 0;
};

struct PlotSeries {
    std::string name;
    std::vector<PlotPoint> points;
};

struct PlotLabels {
    std::string title;
    std::string xLabel;
    std::string yLabel;
};

// One axis: from a round minimum (0 unless the data go below) to a round maximum, in steps of 1, 2
// or 5 times a power of ten.
struct PlotAxis {
    double min = 0;
    double max = 1;
    double step = 1;

    // The axis that holds [low, high] with about `ticks` steps.
    static PlotAxis Fit(double low, double high, int ticks);
};

class SvgPlot {
public:
    static constexpr double WIDTH = 860;
    static constexpr double HEIGHT = 500;
    // The plot area inside the picture; the right margin holds the legend.
    static constexpr double LEFT = 80;
    static constexpr double RIGHT = 700;
    static constexpr double TOP = 50;
    static constexpr double BOTTOM = 440;
    static constexpr int TICKS = 6;

    SvgPlot(PlotLabels labels, std::vector<PlotSeries> series);

    const PlotAxis& xAxis() const { return x_; }
    const PlotAxis& yAxis() const { return y_; }
    // Picture coordinates of a data point (y grows downward in the picture).
    double ScreenX(double x) const;
    double ScreenY(double y) const;

    std::string Write() const;

private:
    PlotLabels labels_;
    std::vector<PlotSeries> series_;
    PlotAxis x_;
    PlotAxis y_;
};

// Text safe inside an SVG (XML) element or attribute.
std::string XmlEscape(const std::string& text);

}  // namespace app
