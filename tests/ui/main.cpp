// The window tests share one application object, as the program does.

#include <gtest/gtest.h>

#include "ui/Application.h"

int main(int argc, char** argv)
{
    TOrvantaApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
