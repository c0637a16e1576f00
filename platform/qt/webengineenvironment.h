#pragma once

namespace qqf {

// Sets up the process environment that Qt WebEngine reads when it starts.
// Call it in main() (and in tests) before the QApplication is constructed.
void prepareWebEngineEnvironment();

} // namespace qqf
