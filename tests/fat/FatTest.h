#pragma once
// Tests on a freshly made FAT32 volume. Where no kernel mounts it the test is
// skipped, or fails when FAT volumes are promised (FatVolumesRequired).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/FatVolume.h"

namespace orvanta {

// The records of Name.bin: song id and short name, in file order. Fails the
// test when the record count does not match the records.
inline std::vector<std::pair<std::uint32_t, std::string>> NameRecords(const std::string& Bytes) {
    std::vector<std::pair<std::uint32_t, std::string>> records;
    auto field = [&Bytes](std::size_t& At) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4 && At < Bytes.size(); ++i) value = value << 8 | static_cast<unsigned char>(Bytes[At++]);
        return value;
    };
    std::size_t at = 0;
    const std::uint32_t count = field(at);
    while (at < Bytes.size()) {
        const std::uint32_t id = field(at);
        const std::uint32_t length = field(at);
        records.emplace_back(id, Bytes.substr(at, length));
        at += length;
    }
    EXPECT_EQ(records.size(), count) << "Name.bin's count does not match its records";
    return records;
}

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
