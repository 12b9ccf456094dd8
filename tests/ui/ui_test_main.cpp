#include <QApplication>

#include <gtest/gtest.h>

// Widgets need an application object before the first test builds one. The
// offscreen platform is the default, so that listing the tests at build time
// needs no display either.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
