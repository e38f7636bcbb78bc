"""Writes the release's bill of materials: one CycloneDX 1.6 document (JSON)
naming every artifact in DIST with its SHA-256, and in each what is built
in: morlent, and the static libraries its compiler linked, each at the
version of the Debian package that held it (the facts THIRD-PARTY-NOTICES
and Built-Using carry), with its licence as an SPDX expression.

  sbom.py OUT VERSION BUILD_ID URL DIST TARGET=LINKED.json...

TARGET is linux-amd64, linux-arm64 or windows; LINKED.json is what
packaging/notices.py wrote for it; URL is the project's page. It carries
what scanners match by and the NTIA minimum asks for: the supplier, the
authors and the tool, the time (SOURCE_DATE_EPOCH's), canonical package
URLs with the architecture, a CPE and the Debian source of each upstream
piece, the hash of the program inside each artifact, the build's commit,
and every component reachable from the release in the dependencies; and
for the arm64 artifacts, where their compiler lacks Debian's fix of
CVE-2023-4039, why that flaw does not reach them. The serial number is drawn from the rest of the document: the same release
gives the same bytes, and two documents that differ never share one."""

import datetime
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse
import uuid

DEVELOPERS = {"name": "The Morlent developers"}
DEBIAN = {"name": "Debian", "url": ["https://www.debian.org/"]}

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
# The upstream project each piece comes from, as the NVD names it.
CPES = {"glibc": ("gnu", "glibc"), "libstdc++": ("gnu", "gcc"), "libgcc": ("gnu", "gcc"),
        "libssp": ("gnu", "gcc")}
# Debian's fix of CVE-2023-4039 in GCC 12 (AArch64's stack protector left
# dynamically sized stack objects unguarded).
STACK_GUARD_FIX = "12.2.0-14+deb12u1"
STACK_GUARD_FLAW = (
    "The compiler of this build (GCC %s, as Debian's %s package builds it) lacks Debian's fix "
    "of CVE-2023-4039: on AArch64, -fstack-protector does not guard the return address "
    "against an overflow of a dynamically sized stack object (a variable-length array, "
    "alloca). It compiles only morlent's own code here, which has neither: the build refuses "
    "both (-Werror=vla, -Werror=alloca). The libraries are linked as Debian built them.")
# Which target each artifact was built for, by its name.
TARGETS = [
    (r"_amd64\.deb$|\.x86_64\.rpm$|-linux-x86_64\.tar\.gz$", "linux-amd64"),
    (r"_arm64\.deb$|\.aarch64\.rpm$|-linux-aarch64\.tar\.gz$", "linux-arm64"),
    (r"-windows-x64\.(zip|msi)$", "windows"),
]
# The program's machine and system on each target, for its package URL.
MACHINES = {"linux-amd64": ("x86_64", "linux"), "linux-arm64": ("aarch64", "linux"),
            "windows": ("x86_64", "windows")}


def purl(kind, namespace, name, version, qualifiers):
    """A package URL as the package-url standard writes one: the namespace,
    the name and the version percent-encoded (a Debian version's "+" as
    %2B, as in the standard's own Debian example), the qualifiers
    sorted by key."""
    def part(text):
        return urllib.parse.quote(text, safe="")
    path = "/".join(part(p) for p in (namespace, name) if p)
    query = "&".join("%s=%s" % (key, part(value)) for key, value in sorted(qualifiers.items()))
    return "pkg:%s/%s@%s%s" % (kind, path, part(version), "?" + query if query else "")


def lacks_stack_guard_fix(target, rows):
    """The GCC source version and the package of the arm64 compiler of rows
    (its libstdc++ package, built with it), when it lacks the fix."""
    if target != "linux-arm64":
        return None
    row = next(r for r in rows if r["library"] == "libstdc++.a")
    gcc = dict(row.get("builtUsing", [])).get("gcc-12", row["version"])
    older = subprocess.run(["dpkg", "--compare-versions", gcc, "lt", STACK_GUARD_FIX]).returncode
    return (gcc, row["source"]) if older == 0 else None


def upstream_version(debian_version):
    """The upstream version in a Debian one: before the Debian revision."""
    return debian_version.split("-")[0]


def unpack(artifact, into):
    """Unpacks a release artifact (.deb, .rpm, .msi, .zip, .tar.gz) into the
    folder into."""
    if artifact.endswith(".deb"):
        subprocess.run(["dpkg-deb", "-x", artifact, into], check=True)
    elif artifact.endswith(".rpm"):
        cpio = subprocess.run(["rpm2cpio", artifact], check=True, stdout=subprocess.PIPE).stdout
        subprocess.run(["cpio", "-idm", "--quiet"], input=cpio, cwd=into, check=True)
    elif artifact.endswith(".msi"):
        subprocess.run(["msiextract", "-C", into, artifact], check=True,
                       stdout=subprocess.DEVNULL)
    elif artifact.endswith(".zip"):
        subprocess.run(["python3", "-m", "zipfile", "-e", artifact, into], check=True)
    else:
        subprocess.run(["tar", "-C", into, "-xzf", artifact], check=True)


def program_in(artifact):
    """The SHA-256 of the program inside an artifact."""
    with tempfile.TemporaryDirectory() as into:
        unpack(artifact, into)
        # The lintian override of a .deb bears the program's name too.
        found = [os.path.join(folder, name) for folder, _, names in os.walk(into)
                 for name in names if name in ("morlent", "morlent.exe")
                 and os.path.basename(folder) != "overrides"]
        if len(found) != 1:
            raise SystemExit("sbom.py: %s holds %d programs" % (artifact, len(found)))
        return sha256(found[0])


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
            "supplier": DEBIAN,
            "name": name,
            "version": row["version"],
            "licenses": [{"expression": licence}],
            "purl": purl("deb", "debian", row["package"], row["version"],
                         {"arch": row["architecture"], "distro": "debian-12"}),
            # The Debian source package it was built from, as scanners that
            # match by source look for it.
            "pedigree": {"ancestors": [{
                "type": "library",
                "supplier": DEBIAN,
                "name": row["source"],
                "version": row["sourceVersion"],
                "purl": purl("deb", "debian", row["source"], row["sourceVersion"],
                             {"arch": "source", "distro": "debian-12"}),
            }]},
            "properties": [{"name": "morlent:debian-source",
                            "value": "%s (= %s)" % (row["source"], row["sourceVersion"])}],
            "libraries": [],
        })
        if name in CPES:
            vendor, product = CPES[name]
            piece["cpe"] = "cpe:2.3:a:%s:%s:%s:*:*:*:*:*:*:*" % (
                vendor, product, upstream_version(row["version"]))
        # The sources the package was built using (a compiler package built
        # from GCC's source names gcc-12), once a piece, however many of its
        # libraries are linked.
        ancestors = piece["pedigree"]["ancestors"]
        for source, at in row.get("builtUsing", []):
            ancestor = {
                "type": "library",
                "supplier": DEBIAN,
                "name": source,
                "version": at,
                "purl": purl("deb", "debian", source, at, {"arch": "source", "distro": "debian-12"}),
            }
            if ancestor not in ancestors:
                ancestors.append(ancestor)
        piece["libraries"].append(row["library"])
    for piece in pieces.values():
        piece["properties"].append({"name": "morlent:static-libraries",
                                    "value": " ".join(piece.pop("libraries"))})
    return list(pieces.values())


def main():
    out, version, build_id, url, dist = sys.argv[1:6]
    linked = {}
    for argument in sys.argv[6:]:
        target, path = argument.split("=", 1)
        with open(path) as f:
            linked[target] = json.load(f)
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    when = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
    morlent = {
        "type": "application",
        "bom-ref": "morlent",
        "supplier": DEVELOPERS,
        "authors": [DEVELOPERS],
        "name": "morlent",
        "version": version,
        "description": "Finds which index file of a table was built under a label for a "
                       "sort order",
        "licenses": [{"license": {"id": "MIT"}}],
        "purl": purl("generic", "", "morlent", version, {}),
    }
    # The commit the release was built from; a tree without history gives a
    # hash of its files instead, which is no commit.
    commit = re.fullmatch(r"[0-9a-f]{40}", build_id) is not None
    artifacts, dependencies, flawed = [], [], {}

    def artifact(name, target, **rest):
        """The record of a file of the release."""
        return dict({
            "type": "file",
            "bom-ref": "artifact/" + name,
            "supplier": DEVELOPERS,
            "name": name,
            "version": version,
            "hashes": [{"alg": "SHA-256", "content": sha256(os.path.join(dist, name))}],
            "properties": [{"name": "morlent:target", "value": target}],
        }, **rest)
    for name in sorted(os.listdir(dist)):
        ref = "artifact/" + name
        if name == "morlent-%s.tar.gz" % version:
            # The source the release was built from: nothing is built into it.
            artifacts.append(artifact(name, "source", description="the source of the release",
                                      licenses=[{"license": {"id": "MIT"}}]))
            dependencies.append({"ref": ref})
            continue
        target = next((t for pattern, t in TARGETS if re.search(pattern, name)), None)
        if target is None:
            continue
        machine, system = MACHINES[target]
        built_in = dict(morlent, **{
            "bom-ref": "%s/morlent" % ref,
            "purl": purl("generic", "", "morlent", version, {"arch": machine, "os": system}),
            "hashes": [{"alg": "SHA-256", "content": program_in(os.path.join(dist, name))}],
        })
        libraries = [dict(c, **{"bom-ref": "%s/%s" % (ref, c["name"])})
                     for c in library_components(target, linked[target])]
        artifacts.append(artifact(name, target, components=[built_in] + libraries))
        compiler = lacks_stack_guard_fix(target, linked[target])
        if compiler:
            flawed.setdefault(compiler, []).append(built_in["bom-ref"])
        dependencies.append({"ref": ref, "dependsOn": [built_in["bom-ref"]]})
        dependencies.append({"ref": built_in["bom-ref"],
                             "dependsOn": [c["bom-ref"] for c in libraries]})
        dependencies += [{"ref": c["bom-ref"]} for c in libraries]
    release = dict(morlent, **{"bom-ref": "release"})
    if commit:
        release["externalReferences"] = [{
            "type": "vcs", "url": url, "comment": "the commit the release was built from",
            "hashes": [{"alg": "SHA-1", "content": build_id}]}]
    else:
        release["properties"] = [{"name": "morlent:tree-hash", "value": build_id}]
    dependencies.insert(0, {"ref": "release", "dependsOn": [a["bom-ref"] for a in artifacts]})
    document = {
        "bomFormat": "CycloneDX",
        "specVersion": "1.6",
        "version": 1,
        "metadata": {
            "timestamp": when.strftime("%Y-%m-%dT%H:%M:%SZ"),
            "tools": {"components": [{
                "type": "application", "supplier": DEVELOPERS, "authors": [DEVELOPERS],
                "name": "morlent-sbom", "version": version,
                "description": "packaging/sbom.py of the release's own tree"}]},
            "authors": [DEVELOPERS],
            "manufacturer": DEVELOPERS,
            "supplier": DEVELOPERS,
            "component": release,
        },
        "components": artifacts,
        "dependencies": dependencies,
    }
    if flawed:
        document["vulnerabilities"] = [{
            "bom-ref": "vulnerability/CVE-2023-4039/%s" % gcc,
            "id": "CVE-2023-4039",
            "source": {"name": "NVD", "url": "https://nvd.nist.gov/vuln/detail/CVE-2023-4039"},
            "analysis": {"state": "not_affected", "justification": "code_not_present",
                         "detail": STACK_GUARD_FLAW % (gcc, source)},
            "affects": [{"ref": ref} for ref in refs],
        } for (gcc, source), refs in sorted(flawed.items())]
    # The serial number is drawn from all the rest, so that it changes with
    # any byte of it.
    content = json.dumps(document, sort_keys=True, ensure_ascii=False).encode()
    serial = uuid.uuid5(uuid.NAMESPACE_URL,
                        "morlent:sbom:" + hashlib.sha256(content).hexdigest())
    document = {"bomFormat": document.pop("bomFormat"), "specVersion": document.pop("specVersion"),
                "serialNumber": "urn:uuid:%s" % serial, **document}
    with open(out, "w") as f:
        json.dump(document, f, indent=2, sort_keys=False, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
