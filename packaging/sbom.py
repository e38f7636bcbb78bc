"""Writes the release's bill of materials: one CycloneDX 1.6 document (JSON)
naming every artifact in DIST with its SHA-256, and in each what is built
in: morlent, and the static libraries its compiler linked, each at the
version of the Debian package that held it (the facts THIRD-PARTY-NOTICES
and Built-Using carry), with its licence as an SPDX expression.

  sbom.py OUT VERSION BUILD_ID DIST TARGET=LINKED.json...

TARGET is linux-amd64, linux-arm64 or windows; LINKED.json is what
packaging/notices.py wrote for it. The time is SOURCE_DATE_EPOCH's, the
serial number is drawn from the version and the build: the same release
gives the same bytes."""

import datetime
import hashlib
import json
import os
import re
import sys
import uuid

GCC = "GPL-3.0-or-later WITH GCC-exception-3.1"
# The piece of each static library, and the licences of what it holds (the
# Debian copyright files, in THIRD-PARTY-NOTICES, give them whole). The
# mingw-w64 run-time's public-domain files and its gdtoa (David M. Gay's
# floating-point conversions, under Lucent's notice) have no SPDX identifier.
PIECES = {
    "libc.a": ("glibc", "LGPL-2.1-or-later"),
    "libstdc++.a": ("libstdc++", GCC),
    "libgcc.a": ("libgcc", GCC),
    "libgcc_eh.a": ("libgcc", GCC),
    "libssp.a": ("libssp", GCC),
    "libmingw32.a": ("mingw-w64-crt", "ZPL-2.1 AND LicenseRef-mingw-w64-public-domain AND "
                     "LicenseRef-gdtoa-Lucent AND BSD-3-Clause"),
    "libmingwex.a": ("mingw-w64-crt", "ZPL-2.1 AND LicenseRef-mingw-w64-public-domain AND "
                     "LicenseRef-gdtoa-Lucent AND BSD-3-Clause"),
    "libmsvcrt.a": ("mingw-w64-crt", "ZPL-2.1 AND LicenseRef-mingw-w64-public-domain AND "
                    "LicenseRef-gdtoa-Lucent AND BSD-3-Clause"),
    "libwinpthread.a": ("winpthreads", "MIT AND BSD-3-Clause"),
}
# Which target each artifact was built for, by its name.
TARGETS = [
    (r"_amd64\.deb$|\.x86_64\.rpm$|-linux-x86_64\.tar\.gz$", "linux-amd64"),
    (r"_arm64\.deb$|\.aarch64\.rpm$|-linux-aarch64\.tar\.gz$", "linux-arm64"),
    (r"-windows-x64\.(zip|msi)$", "windows"),
]


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def library_components(target, rows):
    """One component per piece, in the order first linked."""
    pieces = {}
    for row in rows:
        name, licence = PIECES[row["library"]]
        piece = pieces.setdefault(name, {
            "type": "library",
            "bom-ref": "%s/%s" % (target, name),
            "name": name,
            "version": row["version"],
            "licenses": [{"expression": licence}],
            "purl": "pkg:deb/debian/%s@%s?arch=%s&distro=debian-12"
                    % (row["package"], row["version"], row["architecture"]),
            "properties": [{"name": "morlent:debian-source",
                            "value": "%s (= %s)" % (row["source"], row["sourceVersion"])}],
            "libraries": [],
        })
        piece["libraries"].append(row["library"])
    for piece in pieces.values():
        piece["properties"].append({"name": "morlent:static-libraries",
                                    "value": " ".join(piece.pop("libraries"))})
    return list(pieces.values())


def main():
    out, version, build_id, dist = sys.argv[1:5]
    linked = {}
    for argument in sys.argv[5:]:
        target, path = argument.split("=", 1)
        with open(path) as f:
            linked[target] = json.load(f)
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    when = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
    morlent = {
        "type": "application",
        "bom-ref": "morlent",
        "name": "morlent",
        "version": version,
        "description": "Finds which index file of a table was built under a label for a "
                       "sort order",
        "licenses": [{"license": {"id": "MIT"}}],
        "purl": "pkg:generic/morlent@%s" % version,
    }
    artifacts, dependencies = [], []
    for name in sorted(os.listdir(dist)):
        target = next((t for pattern, t in TARGETS if re.search(pattern, name)), None)
        if target is None:
            continue
        ref = "artifact/" + name
        built_in = dict(morlent, **{"bom-ref": "%s/morlent" % ref})
        libraries = [dict(c, **{"bom-ref": "%s/%s" % (ref, c["name"])})
                     for c in library_components(target, linked[target])]
        artifacts.append({
            "type": "file",
            "bom-ref": ref,
            "name": name,
            "version": version,
            "hashes": [{"alg": "SHA-256", "content": sha256(os.path.join(dist, name))}],
            "properties": [{"name": "morlent:target", "value": target}],
            "components": [built_in] + libraries,
        })
        dependencies.append({"ref": ref, "dependsOn": [built_in["bom-ref"]]})
        dependencies.append({"ref": built_in["bom-ref"],
                             "dependsOn": [c["bom-ref"] for c in libraries]})
        dependencies += [{"ref": c["bom-ref"]} for c in libraries]
    document = {
        "bomFormat": "CycloneDX",
        "specVersion": "1.6",
        "serialNumber": "urn:uuid:%s" % uuid.uuid5(uuid.NAMESPACE_URL,
                                                   "morlent:sbom:%s:%s" % (version, build_id)),
        "version": 1,
        "metadata": {
            "timestamp": when.strftime("%Y-%m-%dT%H:%M:%SZ"),
            "component": dict(morlent, **{"bom-ref": "release"}),
        },
        "components": artifacts,
        "dependencies": dependencies,
    }
    with open(out, "w") as f:
        json.dump(document, f, indent=2, sort_keys=False, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
