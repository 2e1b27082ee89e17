#!/usr/bin/env python3
"""Renders a tmux pane capture (capture-pane -p -e) to a PNG with pango-view.

  pane_png.py CAPTURE.txt OUT.png [--light]

The colours are xterm's; the default background is dark unless --light.
"""
import html
import re
import subprocess
import sys

PALETTE = ["#000000", "#cd0000", "#00cd00", "#cdcd00", "#0000ee", "#cd00cd", "#00cdcd", "#e5e5e5",
           "#7f7f7f", "#ff0000", "#00ff00", "#ffff00", "#5c5cff", "#ff00ff", "#00ffff", "#ffffff"]


def colour256(n):
    if n < 16:
        return PALETTE[n]
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return "#%02x%02x%02x" % (steps[n // 36], steps[n // 6 % 6], steps[n % 6])
    v = 8 + 10 * (n - 232)
    return "#%02x%02x%02x" % (v, v, v)


def main():
    capture, out = sys.argv[1], sys.argv[2]
    light = "--light" in sys.argv
    default_fg, default_bg = ("#000000", "#ffffff") if light else ("#d0d0d0", "#1c1c1c")
    state = {"fg": None, "bg": None, "bold": False, "reverse": False}
    markup = []
    text = open(capture, encoding="utf-8").read().rstrip("\n")
    for line in text.split("\n"):
        for part in re.split(r"(\x1b\[[0-9;]*m)", line):
            m = re.fullmatch(r"\x1b\[([0-9;]*)m", part)
            if m:
                codes = [int(c) if c else 0 for c in m.group(1).split(";")]
                i = 0
                while i < len(codes):
                    c = codes[i]
                    if c == 0:
                        state = {"fg": None, "bg": None, "bold": False, "reverse": False}
                    elif c == 1:
                        state["bold"] = True
                    elif c == 22:
                        state["bold"] = False
                    elif c == 7:
                        state["reverse"] = True
                    elif c == 27:
                        state["reverse"] = False
                    elif 30 <= c <= 37:
                        state["fg"] = PALETTE[c - 30]
                    elif 90 <= c <= 97:
                        state["fg"] = PALETTE[c - 90 + 8]
                    elif 40 <= c <= 47:
                        state["bg"] = PALETTE[c - 40]
                    elif 100 <= c <= 107:
                        state["bg"] = PALETTE[c - 100 + 8]
                    elif c == 39:
                        state["fg"] = None
                    elif c == 49:
                        state["bg"] = None
                    elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                        state["fg" if c == 38 else "bg"] = colour256(codes[i + 2])
                        i += 2
                    i += 1
                continue
            if not part:
                continue
            fg = state["fg"] or default_fg
            bg = state["bg"] or default_bg
            if state["reverse"]:
                fg, bg = bg, fg
            weight = ' weight="bold"' if state["bold"] else ""
            markup.append('<span foreground="%s" background="%s"%s>%s</span>'
                          % (fg, bg, weight, html.escape(part)))
        markup.append("\n")
    subprocess.run(["pango-view", "-q", "--markup", "--font=DejaVu Sans Mono, Noto Sans CJK JP 13",
                    "--background=" + default_bg, "--margin=8", "-o", out, "/dev/stdin"],
                   input="".join(markup).encode(), check=True)


if __name__ == "__main__":
    main()
