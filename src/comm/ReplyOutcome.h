#pragma once

namespace kx {

// What a reply check tells its transaction. The numbers are part of the contract.
enum class ReplyOutcome : int {
    Accepted = 0,
    UserRetry = 1, // the error window's Retry
    GaveUp = 1,    // quiet checks: the attempts are used up
    Aborted = 3,
    AutoRetry = 4, // fewer failures than allowed: resend at once
    Ignored = 5,   // Ignore in the read-all mode of the error window
};

} // namespace kx
