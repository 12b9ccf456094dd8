#pragma once

#include <QObject>

namespace corvane {

// A window's logic: it owns the window's control models and handlers. A form
// is loaded on first touch of one of its controls, which runs its load first;
// showing loads it too. Views follow shown()/unloaded().
class Form : public QObject {
    Q_OBJECT
public:
    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }

    // Loads the form without showing it; nothing happens if it is loaded.
    void ensure_loaded();
    // Loads if need be, then shows and brings the window to the front; a
    // window already loaded (shown or not) does not run its load again.
    void Show();
    // The window closes: its unload runs, then it is gone until loaded again.
    void Unload();

signals:
    // Every Show(): the view makes the window visible and brings it forward.
    void shown();
    void unloaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_Unload() {}

private:
    bool loaded_ = false;
    bool visible_ = false;
    bool unloading_ = false;
};

}  // namespace corvane
