#pragma once

#include "platform/controls/combo_box.h"
#include "platform/controls/command_button.h"
#include "platform/controls/list_view.h"
#include "platform/controls/option_button.h"
#include "platform/controls/progress_bar.h"
#include "platform/controls/text_box.h"
#include "platform/form.h"
#include "platform/form_timer.h"
#include "platform/port_query.h"
#include "platform/vb_error.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class Program;

// The serial settings window: the five line settings with the copies that
// "Cancel" restores, the list of serial ports present and the Auto Scan.
// The procedures live by purpose: comm_settings.cpp (apply, cancel, check,
// the combo picks), serial_setting_buttons.cpp, port_list.cpp, auto_scan.cpp.
class FM_SerialSetting : public Form {
    Q_OBJECT
public:
    explicit FM_SerialSetting(Program& program);
    ~FM_SerialSetting() override;

    static constexpr const char* kCaption = "Serial Setting";
    static constexpr int kClientWidthTwips = 10320;
    static constexpr int kClientHeightTwips = 6330;

    enum Button { kSearch = 0, kClose = 1, kCancel = 2, kStart = 3, kStop = 4 };
    enum List { kPortList = 0, kScanList = 1 };
    enum Mode { kContinuous = 0, kRewrite = 1 };

    // Touching a control loads the window first, as writing any control of
    // an unloaded window does.
    ComboBox& Combo_Control_Port();
    ComboBox& Combo_Control_Baud();
    ComboBox& Combo_Control_Stop();
    ComboBox& Combo_Control_Data();
    ComboBox& Combo_Control_Party();
    // "Search", "Close", "Cancel", "Start", "Stop".
    CommandButton& Command1(int index);
    // The port list and the scan list.
    ListView& ListView1(int index);
    // "Continuous" and "Rewrite".
    OptionButton& Option1(int index);
    ProgressBar& ProgressBar1();
    TextBox& Label2();
    // What the window has to say about the line, shown over the scan
    // frame's progress row: why "Start" or "Close" was refused just now
    // (another job has the line), why the port did not open, why a scan
    // stopped. Empty otherwise; any button press clears it.
    TextBox& Label_Line_Busy();

    // The Auto Scan's timer. It does not load the window: who holds the
    // line is read off it.
    FormTimer Timer1;

    std::string Old_Port, Old_Baud, Old_Stop, Old_Data, Old_Party;
    int Scan_Step = 0;
    // The rate the line ran at when the running scan started; none while no
    // scan runs.
    std::optional<std::string> rate_before_scan;

    // The port query's service and its last result; each search replaces
    // both, the unload lets them go.
    std::unique_ptr<PortQuery> Port_Service;
    std::optional<std::vector<PortQueryItem>> Port_Items;
    // Where the port query learns which devices are present; the system's
    // unless a test gives another.
    void set_port_devices(std::unique_ptr<SerialDeviceSource> devices) {
        Port_Service.reset();  // it looks at the old source
        port_devices_ = std::move(devices);
    }

    // The control models, reached without loading the window: the view binds
    // to them when it is made, before anything loads the form. Procedures
    // go through the accessors above.
    struct ControlModels {
        static constexpr const char* kComboDesignText = "Combo_Set";
        static std::vector<std::string> port_items();

        ComboBox port{port_items(), kComboDesignText};
        ComboBox baud{{"2400", "4800", "9600", "19200", "38400", "57600"}, kComboDesignText};
        ComboBox stop{{"1", "2"}, kComboDesignText};
        ComboBox data{{"7", "8"}, kComboDesignText};
        ComboBox party{{"Even", "Mark", "None", "Odd", "Space"}, kComboDesignText};
        std::array<CommandButton, 5> buttons{CommandButton("Search", true), CommandButton("Close", false),
                                             CommandButton("Cancel", false), CommandButton("Start", true),
                                             CommandButton("Stop", false)};
        std::array<ListView, 2> lists;
        std::array<OptionButton, 2> options{OptionButton("Continuous", true, false),
                                            OptionButton("Rewrite", false, false)};
        ProgressBar progress{0, 1019};
        TextBox label2{"0 %"};
        TextBox line_busy;
    };
    ControlModels& models() { return models_; }

    // Events.
    void Command1_Click(int index);
    void Combo_Control_Port_Click();
    void Combo_Control_Baud_Click();
    void Combo_Control_Stop_Click();
    void Combo_Control_Data_Click();
    void Combo_Control_Party_Click();
    void ListView1_Click(int index);
    void Option1_Click(int index);
    void Timer1_Timer();

    // Procedures.
    void Apply_Setting();
    void Cancel_Setting();
    void Check_Setting();
    void Read_ComPort_Control();
    void Init_ListView();

    // The line was switched to `baud` and saved by another part (a BAUD
    // write): the window shows that rate and "Cancel" keeps it, so that no
    // later "Cancel", "Close" or fall-back takes the line off the rate it
    // runs at.
    void follow_line_rate(const std::string& baud);
    // The Auto Scan's switch of the line to `baud`, and its way back: the
    // port, stop, data and parity bits stay those in force, and nothing is
    // saved. What the other boxes hold is the user's until "Close"; the Baud
    // box follows the line unless the user has put another text into it.
    void run_line_at(const std::string& baud);
    // The port did not open and was saved as "CLOSE": the window shows it so,
    // and "Cancel" no longer puts back a port that is not open.
    void follow_port_closed();

    // Says in the window why `port` did not open: the port's refusal of the
    // opening (permission, busy, no such device). The main window only says
    // that the port is closed.
    void show_open_failure(std::string_view port, const VbError& refusal);

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void restore_design();
    void start_scan();
    void stop_scan();
    void close_clicked();

    Program& program_;
    ControlModels models_;
    std::unique_ptr<SerialDeviceSource> port_devices_;
};

}  // namespace corvane
