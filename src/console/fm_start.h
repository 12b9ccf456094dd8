#pragma once

#include "platform/controls/animation_control.h"
#include "platform/form.h"
#include "platform/form_timer.h"

namespace corvane {

class Program;

// The splash: plays the start animation for six seconds, then shows the main
// window (whose load runs inside this timer event) and closes itself.
class FM_Start : public Form {
    Q_OBJECT
public:
    explicit FM_Start(Program& program);

    // Client area in twips.
    static constexpr int kClientWidthTwips = 4845;
    static constexpr int kClientHeightTwips = 4005;

    FormTimer Timer1;
    AnimationControl Gif1;

    void Timer1_Timer();

protected:
    void Form_Load() override;

private:
    Program& program_;
};

}  // namespace corvane
