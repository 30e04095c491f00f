#!/usr/bin/env python3
"""scripts/deb-src-entries over small apt folders: both entry formats, only Debian's archives."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "deb-src-entries"
ARMOURED = "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA512\n\nOrigin: {origin}\nSuite: x\n"


def run(files, releases):
    with tempfile.TemporaryDirectory() as d:
        root = pathlib.Path(d)
        (root / "etc" / "sources.list.d").mkdir(parents=True)
        (root / "lists").mkdir()
        for name, text in files.items():
            (root / "etc" / name).write_text(text)
        for name, origin in releases.items():
            (root / "lists" / name).write_text(ARMOURED.format(origin=origin))
        p = subprocess.run([sys.executable, str(SCRIPT), "--etc", str(root / "etc"), "--lists", str(root / "lists")],
                           capture_output=True, text=True)
        return p.returncode, p.stdout, p.stderr


class DebSrcEntries(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("one-line entry with options and a comment",
             {"sources.list": "deb [arch=amd64 signed-by=/k.gpg] http://m.example/debian/ bookworm main contrib # c\n"},
             {"m.example_debian_dists_bookworm_InRelease": "Debian"},
             0, "Types: deb-src\nURIs: http://m.example/debian/\nSuites: bookworm\nComponents: main contrib\n"
                "Signed-By: /k.gpg\n"),
            ("deb822 stanzas: a disabled one and a deb-src one are not copied",
             {"sources.list.d/debian.sources":
                  "Types: deb\n# a comment\nURIs: http://d.example/debian\nSuites: bookworm bookworm-updates\n"
                  "Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n"
                  "Types: deb\nEnabled: no\nURIs: http://off.example/debian\nSuites: bookworm\nComponents: main\n\n"
                  "Types: deb-src\nURIs: http://src.example/debian\nSuites: bookworm\nComponents: main\n"},
             {"d.example_debian_dists_bookworm_InRelease": "Debian",
              "d.example_debian_dists_bookworm-updates_InRelease": "Debian",
              "off.example_debian_dists_bookworm_InRelease": "Debian"},
             0, "Types: deb-src\nURIs: http://d.example/debian\nSuites: bookworm bookworm-updates\n"
                "Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n"),
            ("a third-party archive is left out",
             {"sources.list.d/other.list": "deb http://o.example/repo stable main\n"},
             {"o.example_repo_dists_stable_InRelease": "Other"},
             1, ""),
            ("an archive apt has not downloaded yet is left out",
             {"sources.list": "deb http://m.example/debian bookworm main\n"}, {},
             1, ""),
        ]
        for name, files, releases, code, out in cases:
            with self.subTest(name):
                rc, stdout, stderr = run(files, releases)
                self.assertEqual(rc, code, stderr)
                self.assertEqual(stdout, out)
                if code:
                    self.assertIn("none of the apt sources", stderr)


if __name__ == "__main__":
    unittest.main()
