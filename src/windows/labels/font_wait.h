#pragma once

namespace halvenrow {

// Calls the wait the host gave setFontWait(), the first time only: every layout of a text of the
// component's own calls it before it asks for fonts. User-interface thread only.
void waitForFonts();

} // namespace halvenrow
