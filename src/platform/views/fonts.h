#pragma once

#include <QFont>

#include <string>

namespace corvane {

// The Traditional Chinese Ming face that the Chinese texts and the tile
// container ask for; Linux has it under other names, if at all.
inline constexpr const char* kMingFontName = "新細明體";

// A font of `family` with look-alike substitutes where it is missing: a
// monospace for "DotumChe", a Traditional Chinese Ming face for "新細明體",
// and a Chinese face behind both, so that Chinese texts never show as boxes.
// A size of 0 or less keeps the default size.
QFont font_with_substitutes(const std::string& family, double size_pt);

// Registers the same substitutes with Qt for every widget that asks for
// those families by name. Call once the application object exists.
void install_font_substitutes();

}  // namespace corvane
