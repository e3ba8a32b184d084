#!/usr/bin/env python3
"""Writes the SVG sources of every texture of the game into assets/art/, and the texture and
animator sections of assets/art/manifest.json.

    tools/artgen/artgen.py            # from the repository root; needs nothing but python3

The SVGs are committed: the build only rasterises them with rsvg-convert. Change the art here and
run the script again; do not edit the generated SVGs by hand.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import actors  # noqa: E402
import scenery  # noqa: E402
import ui  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = os.path.join(ROOT, "assets", "art")


def format_animator(doc):
    """Animator JSON with one state or transition a line, so that it reads like a table."""
    lines = ["{"]
    for key in ("sheet", "frameSize", "pivot", "default"):
        lines.append(f'  "{key}": {json.dumps(doc[key])},')
    lines.append('  "states": {')
    states = list(doc["states"].items())
    for i, (name, st) in enumerate(states):
        lines.append(f'    "{name}": {json.dumps(st)}' + ("," if i + 1 < len(states) else ""))
    lines.append("  },")
    lines.append('  "transitions": [')
    for i, t in enumerate(doc["transitions"]):
        lines.append(f"    {json.dumps(t)}" + ("," if i + 1 < len(doc["transitions"]) else ""))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def format_manifest(m):
    """The manifest with one resource a line."""
    out = ["{", f'  "about": {json.dumps(m["about"])},']
    for key in ("textures", "animators", "sounds"):
        out.append(f'  "{key}": [')
        rows = [f"    {json.dumps(e)}" for e in m[key]]
        out.append(",\n".join(rows))
        out.append("  ]" + ("," if key != "sounds" else ""))
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    textures = []
    textures += scenery.build(ART)
    actor_textures, anims = actors.build(ART)
    textures += actor_textures
    textures += ui.build(ART)
    anim_dir = os.path.join(ROOT, "assets", "anim")
    os.makedirs(anim_dir, exist_ok=True)
    animators = []
    for name, doc in sorted(anims.items()):
        file = name.split("/")[-1] + ".json"
        with open(os.path.join(anim_dir, file), "w") as fh:
            fh.write(format_animator(doc))
        animators.append(dict(name=name, json=f"anim/{file}", sheet=doc["sheet"],
                              triggers=sorted({t["trigger"] for t in doc["transitions"] if "trigger" in t})))
    manifest_path = os.path.join(ART, "manifest.json")
    manifest = {}
    if os.path.exists(manifest_path):
        with open(manifest_path) as fh:
            manifest = json.load(fh)
    manifest = {"about": manifest.get("about", ""), "textures": sorted(textures, key=lambda e: e["name"]),
                "animators": animators, "sounds": manifest.get("sounds", [])}
    for t in manifest["textures"]:
        t["svg"] = t["svg"] if t["svg"].startswith("art/") else "art/" + t["svg"]
    with open(manifest_path, "w") as fh:
        fh.write(format_manifest(manifest))
    print(f"{len(textures)} textures")


if __name__ == "__main__":
    main()
