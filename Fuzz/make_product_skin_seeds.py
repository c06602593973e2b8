#!/usr/bin/env python3
"""Writes the product skins as seeds of the skin builder fuzzer into seeds-skin-builder/: each
variant's "Skins/default.xml" with its inclusions written in place (the fuzzer reads one text and
no files), comments and the XML declarations of included files dropped, and the plug-in constants
the editor sets before parsing given as variables, so that a seed builds as far as the fuzzer's
model lets it. Run it again when the skins change."""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
BUNDLES = os.path.join(HERE, "..", "Bundles")
# What the editor exposes for each variant (channels of the audio input).
CONSTANTS = {"Mono": {"PLUGIN_AUDIO_INPUTS_COUNT": 1},
             "Dual": {"PLUGIN_AUDIO_INPUTS_COUNT": 2},
             "Stereo": {"PLUGIN_AUDIO_INPUTS_COUNT": 2}}

INCLUDE = re.compile(r'<INCLUDE(?:_ONCE)?\s+file="([^"]+)"\s*/>')


def read(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"<\?xml[^>]*\?>", "", text)
    return re.sub(r"<!--.*?-->", "", text, flags=re.S)


def find(variant, name):
    # Inclusions are relative to the skin folder, which merges the shared files and the variant's.
    for root in (os.path.join(BUNDLES, variant, "Skins"), os.path.join(BUNDLES, "Shared", "Skins")):
        path = os.path.join(root, name)
        if os.path.exists(path):
            return path
    raise FileNotFoundError(name)


def flatten(variant, text, seen):
    def replace(match):
        name = match.group(1)
        if name in seen:
            return ""
        seen.add(name)
        return flatten(variant, read(find(variant, name)), seen)
    return INCLUDE.sub(replace, text)


def main():
    out = os.path.join(HERE, "seeds-skin-builder")
    for variant, constants in CONSTANTS.items():
        skin = flatten(variant, read(find(variant, "default.xml")), set())
        variables = "".join('<VARIABLE id="%s" value="%s"/>' % item for item in constants.items())
        skin = re.sub(r"(<SKIN\b[^>]*>)", lambda m: m.group(1) + variables, skin, count=1)
        skin = re.sub(r"\n\s*\n+", "\n", skin).strip() + "\n"
        with open(os.path.join(out, "product-%s.xml" % variant.lower()), "w", encoding="utf-8") as f:
            f.write(skin)


if __name__ == "__main__":
    main()
