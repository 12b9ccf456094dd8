#pragma once

#include "platform/form.h"

namespace corvane {

class Program;

// The About box: the version line and where to find help, under the logo.
class About : public Form {
    Q_OBJECT
public:
    explicit About(Program& program);

    static constexpr const char* kCaption = "About";

protected:
    void Form_Load() override;

private:
    Program& program_;
};

}  // namespace corvane
