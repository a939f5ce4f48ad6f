#pragma once

namespace halvenrow::host {

class HostEvents;
class Scanner;
class Speech;

// The scanner's steps and cues and the person's switch, as events of the automation channel,
// each with the scanner's clock in milliseconds.
void reportScanner(Scanner& scanner, HostEvents& events);

// The scanner's cues in the cue voice. A cue is cut off by the next step, whether that has a
// cue or not, and by any press that takes effect; the voice itself keeps a message from being
// cut off by a cue.
void voiceCues(Scanner& scanner, Speech& speech);

} // namespace halvenrow::host
