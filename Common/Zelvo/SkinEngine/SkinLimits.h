#pragma once

// Bounds on what one skin or model file may ask of the parser. Skins are user-installable, so a
// file is outside input: without these bounds a few lines could include themselves for ever, nest
// until the stack overflows, or expand templates and variables beyond any memory. Each bound is far
// above what a real skin needs; reaching one is reported in the message log.

namespace Zelvo {
namespace SkinEngine {
namespace SkinLimits {

// Bytes of one file, the root file or an included one.
const int kMaxFileSize = 16 << 20;

// Files being read at once: the root file and the inclusions nested in it.
const int kMaxIncludeDepth = 16;

// Elements open at once, counting those opened by template replays. Replays recurse: a level costs
// some 400 bytes of stack in a release build, so the bound stays within half of the 512 KB that a
// secondary thread gets by default on OS X, where model files are parsed.
const int kMaxNesting = 512;

// Definitions one element goes through before it reaches a base element.
const int kMaxDefinitionChain = 32;

// Elements started, templates instantiated and repetitions run in one parse, inclusions and
// replays included. Reaching it stops the parse.
const int kMaxWork = 100000;

// Characters of one attribute value once variables or template parameters are substituted.
const int kMaxAttributeLength = 1 << 20;

// Answers of the file-existence cache kept per parser.
const int kMaxCachedFiles = 65536;

// Replays of one template running inside each other.
const int kMaxTemplateRecursion = 256;

// Entity references the XML reader expands in one file, and characters of one entity's text:
// together they bound what a few declarations can expand to.
const int kMaxEntityExpansions = 10000;
const int kMaxEntityLength = 4096;

// Items of one collection: its count, whatever a file, a saved state or a written parameter asks,
// stays within [0, kMaxCollectionItems]. Each item replays the collection's recorded content.
const int kMaxCollectionItems = 4096;

// Id patterns (ids holding "*") that one model's exposure keeps, and the characters of one. Every
// query walks the patterns, so both bound the cost of deciding what a model publishes.
const int kMaxExposurePatterns = 512;
const int kMaxExposurePatternLength = 256;

// Characters of an id that the exposure still matches against its patterns; a longer id counts
// as referenced only when it was noted exactly.
const int kMaxPatternMatchedIdLength = 1024;

// Item models built inside item models: a collection written in a collection's content, and so
// on. Each level multiplies the items one count change builds.
const int kMaxItemModelNesting = 8;

// Elements a model load handles and items it builds, counting the items of its collections and
// those a later count change builds with everything nested in them. Each item replays its
// collection's content through a parser of its own, whose work is bounded separately; this bounds
// their sum.
const int kMaxModelObjects = 8192;

} // namespace SkinLimits
} // namespace SkinEngine
} // namespace Zelvo
