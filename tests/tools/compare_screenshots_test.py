#!/usr/bin/env python3
"""The screenshot comparison over small planted images: what it reports for each kind of difference, the
regions it draws around differing pixels, and when it fails."""

import os
import subprocess
import sys
import tempfile
import unittest

try:
    from PIL import Image
except ImportError:
    print("Pillow (python3-pil) is not installed: skipping the screenshot comparison's test")
    sys.exit(77)

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "compare_screenshots.py")


def image(size=(40, 30), dots=(), colour=(10, 20, 30, 255)):
    img = Image.new("RGBA", size, colour)
    for x, y, rgba in dots:
        img.putpixel((x, y), rgba)
    return img


class CompareScreenshotsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.before = os.path.join(self.tmp.name, "before")
        self.after = os.path.join(self.tmp.name, "after")
        os.mkdir(self.before)
        os.mkdir(self.after)

    def tearDown(self):
        self.tmp.cleanup()

    def put(self, folder, name, img):
        img.save(os.path.join(folder, name))

    def run_script(self, *extra):
        done = subprocess.run([sys.executable, SCRIPT, self.before, self.after, *extra],
                              capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_each_kind_of_file(self):
        red = (255, 0, 0, 255)
        cases = [
            # name, before, after, expected line start, fails
            ("same.png", image(), image(), "equal same.png", False),
            # Only the alpha differs: still a difference.
            ("alpha.png", image(), image(dots=[(3, 4, (10, 20, 30, 254))]),
             "differs alpha.png 1 px in 1 regions (x,y,w,h): 3,4,1,1", True),
            # A 2x2 block and a far dot: two regions, top one first.
            ("two.png", image(),
             image(dots=[(30, 20, red), (5, 5, red), (6, 5, red), (5, 6, red), (6, 6, red)]),
             "differs two.png 5 px in 2 regions (x,y,w,h): 5,5,2,2 30,20,1,1", True),
            # Dots with one or two pixels between them merge into one box; with three between they do not.
            ("near.png", image(), image(dots=[(10, 10, red), (12, 10, red), (20, 10, red), (24, 10, red)]),
             "differs near.png 4 px in 3 regions (x,y,w,h): 10,10,3,1 20,10,1,1 24,10,1,1", True),
            ("size.png", image(), image(size=(41, 30)), "size changed size.png 40x30 -> 41x30", True),
            # An RGB image equal in RGBA to an RGBA one is equal.
            ("mode.png", image(), image().convert("RGB"), "equal mode.png", False),
        ]
        for name, before, after, line, fails in cases:
            with self.subTest(name=name):
                for other in os.listdir(self.before):
                    os.remove(os.path.join(self.before, other))
                    os.remove(os.path.join(self.after, other))
                self.put(self.before, name, before)
                self.put(self.after, name, after)
                code, out = self.run_script()
                self.assertEqual(out[0], line)
                self.assertEqual(code, 1 if fails else 0)

    def test_files_on_one_side_only_fail(self):
        self.put(self.before, "gone.png", image())
        self.put(self.after, "added.png", image())
        code, out = self.run_script()
        self.assertEqual(out, ["new added.png", "missing gone.png", "2 files, 2 with an unaccepted difference"])
        self.assertEqual(code, 1)

    def test_accepted_regions(self):
        red = (255, 0, 0, 255)
        self.put(self.before, "box.png", image())
        self.put(self.after, "box.png", image(dots=[(5, 5, red), (30, 20, red)]))
        self.put(self.before, "other.png", image())
        self.put(self.after, "other.png", image(dots=[(5, 5, red)]))
        cases = [
            # accept arguments, exit code, first line
            ([], 1, "differs box.png 2 px in 2 regions (x,y,w,h): 5,5,1,1 30,20,1,1"),
            # Covering one region leaves the other open.
            (["--accept", "box.png:4,4,3,3"], 1,
             "differs box.png 2 px in 2 regions (x,y,w,h): 5,5,1,1 (accepted) 30,20,1,1"),
            # A rectangle that cuts a region does not accept it (end exclusive: 5,5 lies outside 0,0,5,5).
            (["--accept", "box.png:0,0,5,5", "--accept", "box.png:30,20,1,1"], 1,
             "differs box.png 2 px in 2 regions (x,y,w,h): 5,5,1,1 30,20,1,1 (accepted)"),
            (["--accept", "box.png:5,5,1,1", "--accept", "box.png:25,15,10,10"], 1,
             "accepted box.png 2 px in 2 regions (x,y,w,h): 5,5,1,1 (accepted) 30,20,1,1 (accepted)"),
        ]
        for extra, code_expected, line in cases:
            with self.subTest(extra=extra):
                code, out = self.run_script(*extra)
                self.assertEqual(out[0], line)
                # other.png's region is accepted only for its own name.
                self.assertTrue(out[1].startswith("differs other.png"))
                self.assertEqual(code, code_expected)
        code, out = self.run_script("--accept", "box.png:0,0,40,30", "--accept", "other.png:5,5,1,1")
        self.assertEqual(code, 0)
        self.assertEqual(out[-1], "2 files, 0 with an unaccepted difference")

    def test_bad_arguments(self):
        for arg in ["box.png", "box.png:1,2,3", "box.png:1,2,x,4", "box.png:1,2,0,4", ":1,2,3,4"]:
            with self.subTest(arg=arg):
                code, _ = self.run_script("--accept", arg)
                self.assertEqual(code, 2)


if __name__ == "__main__":
    unittest.main()
