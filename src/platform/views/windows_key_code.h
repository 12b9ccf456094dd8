#pragma once

#include <Qt>

namespace corvane {

// A key as the KeyDown handlers number it: the Windows virtual-key code
// (Enter 13, A..Z 65..90, arrows 37..40, F1 112...) and the held modifiers
// as bits (Shift 1, Ctrl 2, Alt 4).
struct WindowsKey {
    int key_code = 0;  // 0: a key the handlers have no number for
    int shift = 0;
};

WindowsKey windows_key(int qt_key, Qt::KeyboardModifiers modifiers);

}  // namespace corvane
