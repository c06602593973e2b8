#pragma once

/* How long and how deep a formula may be. Formula texts come from skin and model files; the
 * parser, the builders and the built objects (which evaluate and destroy themselves recursively)
 * all recurse once per level, so these bounds keep a hostile text from exhausting the stack of
 * whichever thread reads it, or its memory. A formula beyond a bound fails like one with a syntax
 * error.
 *
 * Read by the generated parser (C) and by the builders (C++). */

/* Bytes of formula text. The runtime spends about a hundred bytes on each token, so a runaway text
 * costs a few megabytes at most; written formulas are a few dozen bytes. */
#define FORMULA_MAX_LENGTH 65536

/* Parentheses and call arguments inside one another. One level costs the generated parser about
 * 1.5 kB of stack in an optimised build: the deepest formulas parse, build and evaluate within
 * 256 kB, half of what Mac OS X gives a secondary thread. */
#define FORMULA_MAX_NESTING 128

/* Levels of the syntax tree, and so of the object tree built from it. Chains of operators deepen
 * the tree as parentheses do: 1+2+3 is PLUS(PLUS(1, 2), 3). */
#define FORMULA_MAX_TREE_DEPTH 256
