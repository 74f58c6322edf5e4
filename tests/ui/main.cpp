// The window tests share one application object, as the program does.

#include <gtest/gtest.h>

#include "ui/Application.h"

int main(int argc, char** argv) {
    using namespace orvanta;
    // The windows never need a screen; CTest's discovery of the tests starts
    // this program without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TOrvantaApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
