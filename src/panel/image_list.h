#pragma once

namespace corvane {

// The main window's picture lists as the logic names them: red and green
// digit cells, state plates, output bars and the 60 x 60 icons. Pictures
// are counted from 1 within a list; the views hold the pictures themselves.
enum class ImageList { RPV, GPV, WkEr, Outl, Icons60 };

}  // namespace corvane
