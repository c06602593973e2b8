#!/usr/bin/env bash
# Installs the three LV2 bundles where LV2 hosts look for a user's plug-ins, or removes them.
#
#   bash tools/lv2.sh install [BUILD]    copies TesselMixerMono.lv2, TesselMixerDual.lv2 and
#                                        TesselMixerStereo.lv2 from BUILD (build/release/lv2 by default,
#                                        as tools/run.sh builds them) into ~/.lv2
#   bash tools/lv2.sh uninstall          removes those three bundles from ~/.lv2, nothing else
#
# LV2_INSTALL_DIR names another folder than ~/.lv2. A bundle is copied whole into a hidden temporary
# folder beside its place and then renamed into it, so that a host scanning meanwhile never finds
# half of one, and nothing of an older copy stays.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bundles=(TesselMixerMono.lv2 TesselMixerDual.lv2 TesselMixerStereo.lv2)

usage() {
  echo "usage: bash tools/lv2.sh install [BUILD] | uninstall" >&2
  exit 2
}

if [ -n "${LV2_INSTALL_DIR:-}" ]; then
  target="$LV2_INSTALL_DIR"
elif [ -n "${HOME:-}" ]; then
  target="$HOME/.lv2"
else
  echo "lv2.sh: HOME is not set: name the folder with LV2_INSTALL_DIR" >&2
  exit 1
fi

[ $# -ge 1 ] || usage
command="$1"
shift

case "$command" in
  install)
    [ $# -le 1 ] || usage
    build="${1:-$root/build/release/lv2}"
    for bundle in "${bundles[@]}"; do
      if [ ! -f "$build/$bundle/manifest.ttl" ]; then
        echo "lv2.sh: $build/$bundle is missing or incomplete: build it first (bash tools/run.sh)" >&2
        exit 1
      fi
    done
    mkdir -p -- "$target"
    for bundle in "${bundles[@]}"; do
      staged="$(mktemp -d "$target/.$bundle.XXXXXX")"
      old="$target/.$bundle.old.$$"
      # Whatever fails leaves no temporary folder behind.
      trap 'rm -rf -- "$staged" "$old"' EXIT
      cp -R -- "$build/$bundle/." "$staged/"
      chmod 755 "$staged"
      if [ -e "$target/$bundle" ] || [ -L "$target/$bundle" ]; then
        mv -- "$target/$bundle" "$old"
      fi
      mv -- "$staged" "$target/$bundle"
      rm -rf -- "$old"
      trap - EXIT
      echo "installed $target/$bundle"
    done
    ;;
  uninstall)
    [ $# -eq 0 ] || usage
    for bundle in "${bundles[@]}"; do
      if [ -e "$target/$bundle" ] || [ -L "$target/$bundle" ]; then
        rm -rf -- "${target:?}/$bundle"
        echo "removed $target/$bundle"
      fi
    done
    ;;
  *)
    usage
    ;;
esac
