#pragma once

#include "platform/screen_size.h"

namespace corvane {

// The primary screen, in twips of its logical dpi (the 1440 to the inch the
// windows are laid out in).
class QtScreen : public Screen {
public:
    ScreenSize size() const override;
};

}  // namespace corvane
