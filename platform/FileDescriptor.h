#pragma once
// Owns one POSIX file descriptor and closes it on every way out.

#include <unistd.h>

#include <utility>

namespace orvanta {

class TFileDescriptor {
public:
    TFileDescriptor() noexcept = default;
    explicit TFileDescriptor(int Handle) noexcept : FHandle(Handle) {}
    ~TFileDescriptor() {
        if (FHandle >= 0) ::close(FHandle);
    }
    TFileDescriptor(TFileDescriptor&& Other) noexcept : FHandle(std::exchange(Other.FHandle, -1)) {}
    TFileDescriptor& operator=(TFileDescriptor&& Other) noexcept {
        if (this != &Other) {
            if (FHandle >= 0) ::close(FHandle);
            FHandle = std::exchange(Other.FHandle, -1);
        }
        return *this;
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int Handle() const noexcept { return FHandle; }
    bool IsOpen() const noexcept { return FHandle >= 0; }

    // Closes now and returns close()'s result, so that a late write error is
    // seen; 0 when nothing was open.
    int Close() noexcept { return FHandle < 0 ? 0 : ::close(std::exchange(FHandle, -1)); }

private:
    int FHandle = -1;
};

}  // namespace orvanta
