#pragma once

// What a MIDI control-change setting means for the messages going in and out; the host adapter's
// render applies these rules on the audio thread, so none of them allocates, locks or waits.
//
// In: a control change on channel c (1 to 16) with controller number n sets every input
// parameter whose setting is enabled, has channel 0 or c and number n, to
// min + curve(value / 127) * (max - min).
// Out: an output value v becomes the data byte of a control change through its setting:
// x = (v - min) / (max - min) (only v - min when min equals max), clamped to [0, 1] with a NaN
// giving 1, then curve(x) * 127 rounded to the nearest byte, 127 at most. The same direction of
// curve serves both ways.
//
// Example ("Linear", min 0, max 1): an incoming value 64 sets 64/127 (about 0.50394); an output
// value 0.5 sends 64.

#include "Zelvo/Audio/Plugin/MIDICCSetting.h"
#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

// The shared, process-wide forward function of a response curve (never deleted by callers);
// the identity for 3, 6, 9 and every index outside 0 to 12.
const Math::IFunction& GetMIDICCCurveFunction(int curve);

// Reads a MIDI packet's three bytes: true for a control change (status 0xBn), with its channel
// (1 to 16), controller number and value (the low seven bits of the data bytes).
bool DecodeControlChange(unsigned char status, unsigned char data1, unsigned char data2, int& channel, int& number,
                         int& value);

// Whether an incoming control change drives the parameter of this input setting.
bool MatchesControlChange(const IMIDICCSetting& setting, int channel, int number);

// The parameter value an incoming control-change value (0 to 127) sets.
float ControlChangeToValue(const IMIDICCSetting& setting, int value);

// The data byte (0 to 127) an output value sends.
int ValueToControlChangeData(const IMIDICCSetting& setting, float value);

// The three bytes of the control change an output value sends: status 0xB0 + channel - 1, the
// controller number, the data byte. False, and nothing to send, when the setting's channel is
// not 1 to 16 or its number not 0 to 127: such bytes would not be a control change (a channel 0
// status byte is a pitch-bend of channel 16) or would break the MIDI stream.
bool EncodeControlChange(const IMIDICCSetting& setting, float value, unsigned char message[3]);

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
