/*
 * Supplies the sizing helpers the parameter window lays itself out with. They turn the form's
 * twips geometry into pixels, and shrink a substitute font to the half-em letter width of
 * DotumChe.
 */
#include "parameters/views/parameter_metrics.h"

#include "panel/views/tile_painting.h"
#include "parameters/fm_parameter.h"
#include "platform/views/twips.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>

namespace corvane {

namespace {
constexpr const char* kFontName = "DotumChe";
// DotumChe's half-width letters take half an em.
constexpr double kCellPerEm = 0.5;
}  // namespace

QFont parameter_font(double size_pt) {
    QFont font = font_with_substitutes(kFontName, size_pt);
    // When DotumChe itself is present, the font is returned without change.
    if (QFontInfo(font).family() == QLatin1String(kFontName)) return font;
    const QFontMetricsF metrics(font);
    // The width of a cell: digits and capitals are what the fields and
    // captions mostly show.
    const double cell = metrics.horizontalAdvance(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 36.0;
    const double em = size_pt * metrics.fontDpi() / 72.0;
    // Only a font wider than the target is shrunk; a narrower one keeps size_pt.
    if (em > 0 && cell > kCellPerEm * em) font.setPointSizeF(size_pt * kCellPerEm * em / cell);
    return font;
}

int parameter_client_height_px(int outer_height_twips, int frame_height_px, double logical_dpi_y) {
    if (frame_height_px <= 0)
        frame_height_px = twips_to_px(FM_Parameter::kWriteAllHeightTwips - FM_Parameter::kClientHeightTwips, logical_dpi_y);
    return twips_to_px(outer_height_twips, logical_dpi_y) - frame_height_px;
}

int title_frame_height_px(const QRect& outer, const QRect& inner) {
    const int top = inner.top() - outer.top();
    const int side = inner.left() - outer.left();
    // A top inset larger than the side inset is taken as a title bar, and the whole height
    // difference is returned; otherwise the result is 0.
    return top > side ? outer.height() - inner.height() : 0;
}

bool progress_bar_seen(const QRect& bar, int status_top) {
    const int seen = std::clamp(status_top - bar.top(), 0, bar.height());
    // The bar counts as seen when at least half of it lies above status_top. A 20 px bar with 10
    // px above counts; with 9 px above it does not.
    return seen > 0 && 2 * seen >= bar.height();
}

QRect twips_rect_px(const TwipsRect& rect, QPoint origin_twips, double logical_dpi_x, double logical_dpi_y) {
    const int left = twips_to_px(origin_twips.x() + rect.left, logical_dpi_x);
    const int top = twips_to_px(origin_twips.y() + rect.top, logical_dpi_y);
    const int right = twips_to_px(origin_twips.x() + rect.left + rect.width, logical_dpi_x);
    const int bottom = twips_to_px(origin_twips.y() + rect.top + rect.height, logical_dpi_y);
    // Each edge is converted separately from its absolute twips so rounding cannot build up.
    // QRect's bottom-right corner is inclusive, hence the -1.
    return {QPoint(left, top), QPoint(right - 1, bottom - 1)};
}

}  // namespace corvane
