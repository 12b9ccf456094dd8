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
    // An unload that waits on a box runs the event loop; a second close
    // that comes meanwhile (the program's end) must not run it again.
    if (!loaded_ || unloading_) return;
    unloading_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{unloading_};
    Form_Unload();
    loaded_ = false;
    visible_ = false;
    emit unloaded();
}

}  // namespace corvane
