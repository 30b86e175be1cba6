/*
 * Checks axis fitting, the mapping from data to screen and the SVG text that a plot writes. The
 * axis cases call the fit directly, while the other tests build a plot, read its axes or screen
 * positions, and search the string from Write. Two helpers serve those searches: a small tag-stack
 * parser that reports why a document is broken, and a substring counter that stands in for
 * counting elements.
 */
#include "app/SvgPlot.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace {

using app::PlotAxis;
using app::SvgPlot;

// Every element is closed in order and nothing is left open; the text is one <svg> document.
bool WellFormed(const std::string& svg, std::string& why) {
    std::vector<std::string> open;
    // The attribute part is lazy so that a closing slash falls into the fourth group; a greedy
    // match would swallow it and a self-closed element would look left open.
    const std::regex tag(R"(<(/?)([A-Za-z?][\w:-]*)([^<>]*?)(/?)>)");
    size_t end = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tag); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        const std::string between = svg.substr(end, size_t(m.position()) - end);
        // A bracket outside every matched tag means text that was not escaped, such as a lone
        // less-than sign followed by a space.
        if (between.find_first_of("<>") != std::string::npos) {
            why = "stray bracket before " + m.str();
            return false;
        }
        end = size_t(m.position() + m.length());
        if (m[2] == "?xml" || m[4] == "/")
            continue;
        if (m[1] == "/") {
            if (open.empty() || open.back() != m[2]) {
                why = "unexpected " + m.str();
                return false;
            }
            open.pop_back();
        } else {
            if (open.empty() && m[2] != "svg") {
                why = m.str() + " outside <svg>";
                return false;
            }
            open.push_back(m[2]);
        }
    }
    if (!open.empty())
        why = "<" + open.back() + "> left open";
    // The closing tag and its newline are 7 characters, so the last one found must sit at the very
    // end.
    return open.empty() && svg.rfind("</svg>\n") == svg.size() - 7;
}

// Callers end an element's name with a space, so longer names that begin the same are not counted.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(SvgPlot, AxesAreRoundAndHoldTheData) {
    struct Case {
        double low, high, min, max, step;
    } cases[] = {
        {0, 100, 0, 100, 20},                           // already round: no extra step
        {0, 7.3, 0, 8, 2},         {3, 61, 0, 80, 20},  // the axis starts at 0
        {-5, 12, -5, 15, 5},                            // below zero
        {0, 0, 0, 1, 0.2},                              // nothing to show
        {0, 0.03, 0, 0.03, 0.005},
    };
    for (const Case& c : cases) {
        const PlotAxis axis = PlotAxis::Fit(c.low, c.high, SvgPlot::TICKS);
        EXPECT_DOUBLE_EQ(axis.min, c.min) << c.low << ".." << c.high;
        // The expected maximum is a whole number of steps from the minimum: 61 with step 20 goes
        // up to 80. The tolerance allows for rounding in steps such as 0.005.
        EXPECT_NEAR(axis.max, c.max, 1e-12) << c.low << ".." << c.high;
        EXPECT_NEAR(axis.step, c.step, 1e-12) << c.low << ".." << c.high;
    }
}

TEST(SvgPlot, AKnownSeriesSpansThePlotArea) {
    const SvgPlot plot({"t", "x", "y"}, {{"line", {{0, 0}, {5, 50}, {10, 100}}}});
    EXPECT_DOUBLE_EQ(plot.ScreenX(0), SvgPlot::LEFT);
    EXPECT_DOUBLE_EQ(plot.ScreenX(10), SvgPlot::RIGHT);
    EXPECT_DOUBLE_EQ(plot.ScreenY(0), SvgPlot::BOTTOM);
    EXPECT_DOUBLE_EQ(plot.ScreenY(100), SvgPlot::TOP);
    const std::string svg = plot.Write();
    // Screen y grows downwards. The middle point lies halfway both ways: 80 + 620 / 2 = 390 and
    // 440 - 390 / 2 = 245.
    EXPECT_NE(svg.find("points=\"80,440 390,245 700,50\""), std::string::npos) << svg;
    // Ticks 0, 2, ... 10 across and 0, 20, ... 100 up, each labelled.
    EXPECT_NE(svg.find(">10</text>"), std::string::npos);
    EXPECT_NE(svg.find(">100</text>"), std::string::npos);
    EXPECT_EQ(Count(svg, "<line "), 6 + 6 + 6 + 6 + 2 + 1);  // grid, ticks, axes, legend
}

TEST(SvgPlot, TheDocumentIsWellFormedWithEscapedNamesAndALegendEntryPerSeries) {
    const std::string svg =
        SvgPlot({"Money & <time>", "min", "\"money\""}, {{"Level 1", {{0, 0}, {1, 250.5}}},
                                                         {"Level 2 <b>", {{0, 10}, {3, 20}}},
                                                         {"no data", {}}})
            .Write();
    std::string why;
    // An unescaped name in angle brackets would be parsed as an opening tag and fail here on the
    // next closing one.
    EXPECT_TRUE(WellFormed(svg, why)) << why << "\n" << svg;
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.find("Money &amp; &lt;time&gt;"), std::string::npos);
    EXPECT_NE(svg.find("&quot;money&quot;"), std::string::npos);
    EXPECT_NE(svg.find("Level 2 &lt;b&gt;"), std::string::npos);
    EXPECT_EQ(Count(svg, "<polyline "), 2);  // the empty series gets a legend line only
    EXPECT_NE(svg.find(">no data</text>"), std::string::npos);
}

TEST(SvgPlot, NoSeriesStillMakesAnEmptyChart) {
    const SvgPlot plot({"t", "x", "y"}, {});
    // Without points the axes fall back to 0 to 1, as in the 0..0 case above.
    EXPECT_DOUBLE_EQ(plot.xAxis().max, 1);
    EXPECT_DOUBLE_EQ(plot.yAxis().max, 1);
    const std::string svg = plot.Write();
    std::string why;
    EXPECT_TRUE(WellFormed(svg, why)) << why;
    EXPECT_EQ(Count(svg, "<polyline "), 0);
}

}  // namespace
