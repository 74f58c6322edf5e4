#pragma once
// Tests on a freshly made FAT32 volume. Where no kernel mounts it the test is
// skipped, or fails when FAT volumes are promised (FatVolumesRequired).

#include <gtest/gtest.h>

#include <memory>

#include "support/FatVolume.h"

namespace orvanta {

class FatTest : public ::testing::Test {
protected:
    void SetUp() override { MountVolume({}); }

    // Replaces the volume with a new one of this layout; skips or fails the
    // test when it cannot be mounted.
    void MountVolume(const TFatVolume::TLayout& Layout) {
        volume.reset();
        volume = std::make_unique<TFatVolume>(Layout);
        if (volume->Mounted()) return;
        if (FatVolumesRequired()) GTEST_FAIL() << volume->Problem();
        GTEST_SKIP() << volume->Problem();
    }

    std::unique_ptr<TFatVolume> volume;
};

}  // namespace orvanta
