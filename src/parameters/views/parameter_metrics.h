#pragma once

#include "parameters/catalogue.h"

#include <QFont>
#include <QRect>

namespace corvane {

// The parameter window's font at `size_pt`: DotumChe, or a substitute
// narrowed to DotumChe's cells. The window is laid out in twips for
// DotumChe, whose Latin letters are half an em wide; the substitutes at hand
// (DejaVu Sans Mono and the like) are wider and would clip captions that fit
// boxes laid out for DotumChe, so a wider substitute is set smaller until its letters
// take the same cells.
QFont parameter_font(double size_pt);

// The client height in pixels of a window whose outer height, title bar
// included, is `outer_height_twips`. `frame_height_px` is what the window
// manager's frame adds to the client height; where it is unknown (not shown
// yet, or no window manager) it is taken as the design's, whose client area
// is 5715 twips at the write-all height.
int parameter_client_height_px(int outer_height_twips, int frame_height_px, double logical_dpi_y);

// What the window manager's frame adds to the height of a window whose
// frame is `outer` around the client area `inner`: 0 where the frame has no
// title bar (no window manager, or a bare border), which counts as unknown.
int title_frame_height_px(const QRect& outer, const QRect& inner);

// Whether a progress bar at `bar` is shown above a status bar whose top is
// at `status_top` (the status bar covers what lies below its top). The
// design's frame hides the bar wholly at the normal height; a thinner frame
// would leave a sliver of it in sight, so a bar less than half seen is hidden.
bool progress_bar_seen(const QRect& bar, int status_top);

// A twips rectangle placed at `origin` (twips) in pixels. Edges are rounded
// one by one, so a rectangle inside another stays inside it.
QRect twips_rect_px(const TwipsRect& rect, QPoint origin_twips, double logical_dpi_x, double logical_dpi_y);

}  // namespace corvane
