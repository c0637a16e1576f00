#pragma once

namespace qqf {

// Sets up the process environment that Qt WebEngine reads when it starts.
// Call it in main() (and in tests) before the QApplication is constructed.
void PrepareWebEngineEnvironment();

// The part of it that depends on the system: what Chromium's sandbox needs
// here. Called by PrepareWebEngineEnvironment().
void PrepareWebEngineSandbox();

} // namespace qqf
