#pragma once
// The exception that a call raises, for tests that look at more than its
// message (gmock's ThrowsMessage covers those that look only at the message).

#include <gtest/gtest.h>

#include <exception>
#include <optional>

namespace orvanta {

// The E that Call raises; a test failure, and nothing, when it raises none.
template <typename E, typename Call>
std::optional<E> Raised(Call&& call) {
    try {
        call();
    } catch (const E& error) {
        return error;
    }
    ADD_FAILURE() << "no exception was raised";
    return std::nullopt;
}

}  // namespace orvanta
