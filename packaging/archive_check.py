"""Whether a release links what Debian serves today. Every Debian package
the bill of materials names as built into an artifact must be at the
archive's candidate (apt-cache policy, on package lists just fetched): the
security archive keeps only its newest upload, so a package that lags it
ships flaws Debian has fixed. A lag fails, naming the CVEs fixed since from
the candidate's own changelog.

  python3 packaging/archive_check.py BOM.cdx.json

The package lists must be fresh: scripts/release-check fetches them first
and fails when the archive cannot be reached."""

import gzip
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse


def linked(document):
    """(artifact, package, architecture, version) of each Debian package
    built into an artifact, from its package URL."""
    for artifact in document["components"]:
        for piece in artifact.get("components", []):
            found = re.fullmatch(r"pkg:deb/debian/([^@]+)@([^?]+)\?(.*)", piece.get("purl", ""))
            if found:
                query = urllib.parse.parse_qs(found.group(3))
                yield (artifact["name"], urllib.parse.unquote(found.group(1)),
                       query["arch"][0], urllib.parse.unquote(found.group(2)))


def lags(pieces, candidate):
    """The pieces whose version is not the archive's candidate, each with
    the candidate; candidate(package, architecture) gives it, or None when
    the archive serves no such package."""
    found = []
    for piece in pieces:
        served = candidate(piece[1], piece[2])
        if served != piece[3]:
            found.append(piece + (served,))
    return found


def newer(version, than):
    return subprocess.run(["dpkg", "--compare-versions", version, "gt", than]).returncode == 0


def fixed_since(changelog, version):
    """The CVEs named in the changelog's entries above version."""
    entries = re.split(r"^(?=\S+ \([^)]+\) )", changelog, flags=re.M)
    named = set()
    for entry in entries:
        heading = re.match(r"\S+ \(([^)]+)\) ", entry)
        if heading and newer(heading.group(1), version):
            named.update(re.findall(r"CVE-\d+-\d+", entry))
    return sorted(named)


def policy_candidate(package, architecture):
    name = package if architecture == "all" else "%s:%s" % (package, architecture)
    text = subprocess.run(["apt-cache", "policy", name], check=True, stdout=subprocess.PIPE,
                          text=True).stdout
    found = re.search(r"^ *Candidate: (\S+)$", text, flags=re.M)
    return found.group(1) if found and found.group(1) != "(none)" else None


def candidate_changelog(package, architecture, version):
    """The Debian changelog the candidate's own package carries, or ""."""
    name = package if architecture == "all" else "%s:%s" % (package, architecture)
    with tempfile.TemporaryDirectory() as folder:
        sandbox = ["-o", "APT::Sandbox::User=root"] if os.geteuid() == 0 else []
        subprocess.run(["apt-get", *sandbox, "download", "-q", "%s=%s" % (name, version)],
                       cwd=folder, check=True, stdout=subprocess.DEVNULL)
        deb = os.path.join(folder, os.listdir(folder)[0])
        tree = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], check=True,
                              stdout=subprocess.PIPE).stdout
        path = "./usr/share/doc/%s/changelog.Debian.gz" % package
        text = subprocess.run(["tar", "-xOf", "-", path], input=tree, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL).stdout
        return gzip.decompress(text).decode("utf-8", "replace") if text else ""


def main():
    document = json.load(open(sys.argv[1]))
    found = lags(list(linked(document)), policy_candidate)
    for artifact, package, architecture, version, candidate in found:
        if candidate is None:
            print("%s links %s:%s %s, which the archive does not serve" % (
                artifact, package, architecture, version), file=sys.stderr)
            continue
        cves = fixed_since(candidate_changelog(package, architecture, candidate), version)
        print("%s links %s:%s %s, not the archive's %s; fixed since: %s" % (
            artifact, package, architecture, version, candidate,
            " ".join(cves) or "(no CVE in the changelog)"), file=sys.stderr)
    if found:
        sys.exit(1)
    print("every artifact links what the archive serves: %s" % ", ".join(sorted(
        {"%s %s" % (package, version) for _, package, _, version in linked(document)})))


if __name__ == "__main__":
    main()
