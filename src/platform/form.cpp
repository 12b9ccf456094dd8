#include "platform/form.h"

namespace corvane {

void Form::ensure_loaded() {
    if (loaded_) return;
    // Loaded before the load handler runs, so that the handler's own touches
    // of the form's controls do not load it again.
    loaded_ = true;
    Form_Load();
}

void Form::Show() {
    ensure_loaded();
    visible_ = true;
    emit shown();
}

void Form::Unload() {
    if (!loaded_) return;
    Form_Unload();
    loaded_ = false;
    visible_ = false;
    emit unloaded();
}

}  // namespace corvane
