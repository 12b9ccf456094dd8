/*
 * Builds the one Program. Default dialogs, screen and clocks are created here and can be replaced
 * through the setters. Every form is created up front and holds a reference back to this object.
 */
#include "console/program.h"

#include "console/fm_brevid.h"
#include "console/fm_start.h"
#include "parameters/fm_parameter.h"
#include "settings/about.h"
#include "settings/fm_serial_setting.h"
#include "settings/fm_table_setting.h"

#include <QLocale>

namespace corvane {

// Members are initialized in declaration order. The forms are declared last, so they are built
// after the folder, clock, port and services; FM_Start's constructor already reads clock().
Program::Program(ProgramFolder folder, std::unique_ptr<CommPort> port, TimerClock clock)
    : folder_(std::move(folder)),
      clock_(clock),
      port_(std::move(port)),
      dialogs_(std::make_unique<UnattendedDialogs>()),
      screen_(std::make_unique<FixedScreen>()),
      wall_clock_(std::make_unique<WallClock>()),
      monotonic_clock_(std::make_unique<MonotonicClock>()),
      decimal_separator_(QLocale::system().decimalPoint().toStdString()),
      start_(std::make_unique<FM_Start>(*this)),
      brevid_(std::make_unique<FM_Brevid>(*this)),
      serial_setting_(std::make_unique<FM_SerialSetting>(*this)),
      parameter_(std::make_unique<FM_Parameter>(*this)),
      table_setting_(std::make_unique<FM_TableSetting>(*this)),
      about_(std::make_unique<About>(*this)) {}

// Defined here, where the form types are complete, so that the unique_ptr members can destroy
// them.
Program::~Program() = default;

}  // namespace corvane
