#pragma once

namespace kx {

// The one version of all three programs: shown by --version, the loading window and the update check.
inline constexpr char kProgramVersionText[] = "2.10.00";

} // namespace kx
