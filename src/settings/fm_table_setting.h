#pragma once

#include "platform/form.h"

namespace corvane {

class Program;

// "Panel Settings": binds the sixteen slots to bus IDs and names.
class FM_TableSetting : public Form {
    Q_OBJECT
public:
    explicit FM_TableSetting(Program& program);

    static constexpr const char* kCaption = "Panel Settings";

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    Program& program_;
};

}  // namespace corvane
