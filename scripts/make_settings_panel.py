#!/usr/bin/env python3
"""Writes content/prefabs/SettingsPanel.json: the settings panel the menu and the game's pause
panel both place.

The panel is a window of four sections, one shown at a time under its tab, none taller than a
phone's screen: the look (sensitivities from the hip and in the scope, inverted look, the AIM
button's mode), the buttons (left-handed layout, size, opacity), the game (difficulty, the
kill camera's reload cut, the bullet camera) and sound and screen (the three settings switches
of music, HD graphics and vibration, the frame cap, vertical sync). The three switches keep
their names, which are their saved keys. It uses the Game scene script's UI helpers and colours,
so that it looks like the game's other panels; its labels have Turkish texts as the menu's do.

    python3 scripts/make_settings_panel.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_game_scene as ui  # noqa: E402  (the scene script's helpers; its main does not run)

OUT = os.path.join(ui.CONTENT, "prefabs", "SettingsPanel.json")
ROOT_ID = "panel"

WINDOW = (1640, 940)
TITLE_SIZE = 56
LABEL_SIZE = 40
SMALL_SIZE = 34
TAB = (370, 100)
TAB_GAP = 18
ROW_TOP = -270            # the first row's top, from the window's top
ROW_STEP = 124
ROW_WIDTH = 1520
OPTION = (210, 100)
OPTION_GAP = 14
PILL = (270, 100)
PILL_TEXT = (160, 64)     # ON or OFF beside the knob: room for the longest (KAPALI)
KNOB = 84
KNOB_MARGIN = 8           # between the knob and the pill's end
SLIDER = (520, 44)
VALUE_WIDTH = 150
DARK = [0.1, 0.07, 0.04, 1]
QUIET = [0.16, 0.13, 0.11, 0.92]
OPAQUE_PANEL = ui.PANEL[:3] + [1.0]
SWITCH_ON = [0.3, 0.69, 0.31, 1]
SWITCH_OFF = [0.35, 0.33, 0.31, 1]

# Each section: its tab and rows. A row is (kind, label, Turkish label, what):
#   "slider" what = setting;  "switch" what = setting;  "choice" what = (setting, [(label, Turkish)...]);
#   "part" what = (switch name, ToggleController flags): a settings switch that stores itself under its name.
SECTIONS = [
    ("LOOK", "BAKIŞ", [
        ("slider", "Look speed", "Bakış hızı", "LookHip"),
        ("slider", "Scope look speed", "Dürbünde bakış hızı", "LookScope"),
        ("switch", "Invert up and down", "Yukarı ve aşağıyı ters çevir", "InvertLook"),
        ("choice", "AIM button", "NİŞAN düğmesi", ("AimToggle", [("HOLD", "BASILI"), ("TOGGLE", "DOKUN")])),
    ]),
    ("BUTTONS", "DÜĞMELER", [
        ("switch", "Left-handed", "Solak", "LeftHanded"),
        ("choice", "Button size", "Düğme boyu", ("ButtonSize", [("SMALL", "KÜÇÜK"), ("MEDIUM", "ORTA"),
                                                                ("LARGE", "BÜYÜK")])),
        ("slider", "Button opacity", "Düğme görünürlüğü", "ButtonOpacity"),
    ]),
    ("GAME", "OYUN", [
        ("choice", "Difficulty", "Zorluk", ("Difficulty", [("EASY", "KOLAY"), ("NORMAL", "NORMAL"),
                                                           ("HARD", "ZOR")])),
        ("choice", "Reload camera", "Şarjör kamerası", ("ReloadCut", [("FULL", "TAM"), ("GLANCE", "KISA")])),
        ("switch", "Bullet camera", "Mermi kamerası", "BulletCamera"),
    ]),
    ("SOUND & SCREEN", "SES VE EKRAN", [
        ("part", "Music", "Müzik", ("ToggleMusic", {"Audio": True})),
        ("part", "HD graphics", "HD grafik", ("ToggleHDGraphic", {"Graphic": True})),
        ("part", "Vibrate on shots", "Atışta titreşim", ("ToggleVibration", {"vibrator": True})),
        ("choice", "Frame cap", "Kare sınırı", ("FrameCap", [("30", "30"), ("60", "60")])),
        ("switch", "Vertical sync", "Dikey eşitleme", "VSync"),
    ]),
]


class Texts:
    """The labels the Turkish swap replaces: their ids and their Turkish strings."""

    def __init__(self):
        self.ids, self.turkish = [], []

    def add(self, id_, turkish):
        self.ids.append(id_)
        self.turkish.append(turkish)
        return id_


def row_node(name, y, label, label_id, control):
    return ui.node(f"{name} Row", ui.at((0.5, 1), (0, y), (ROW_WIDTH, ROW_STEP - 12), (0.5, 1)), children=[
        ui.text("Label", ui.at((0, 0.5), (24, 0), (760, 96), (0, 0.5)), label, size=LABEL_SIZE,
                align="MiddleLeft", id_=label_id),
        control])


def pill(id_, on_text, off_text, components, texts):
    """An on/off pill: its background, the component that drives it, ON and OFF, and the knob."""
    text_x = KNOB / 2  # the middle of the part the knob leaves free, from the pill's middle
    return ui.node(id_, ui.at((1, 0.5), (-24, 0), PILL, (1, 0.5)),
                   ui.comp("Image", cid=f"{id_}Bg", color=SWITCH_OFF, sprite="shape:rounded", raycastTarget=True),
                   *components, id=id_, children=[
                       ui.text("On", ui.at((0.5, 0.5), (-text_x, 0), PILL_TEXT), "ON", size=SMALL_SIZE, bold=True,
                               wrap=False, id_=texts.add(f"{id_}On", on_text)),
                       ui.text("Off", ui.at((0.5, 0.5), (text_x, 0), PILL_TEXT), "OFF", size=SMALL_SIZE, bold=True,
                               wrap=False, id_=texts.add(f"{id_}Off", off_text)),
                       ui.image("Handle", ui.at((0.5, 0.5), (0, 0), (KNOB, KNOB)), [1, 1, 1, 1], "shape:circle",
                                id_=f"{id_}Handle")])


def setting_switch(setting, texts):
    id_ = f"switch{setting}"
    drive = [ui.comp("Button", onClick=[ui.call(id_, "Flip")]),
             ui.comp("SettingSwitch", setting=setting, background=f"{id_}Bg", handle=f"{id_}Handle",
                     onIcon=f"{id_}On", offIcon=f"{id_}Off", onColor=SWITCH_ON, offColor=SWITCH_OFF,
                     handleOffset=KNOB_MARGIN)]
    return pill(id_, "AÇIK", "KAPALI", drive, texts)


def part_switch(name, flags, texts):
    drive = [ui.comp("Button", onClick=[ui.call(name, "Switching")]),
             ui.comp("ToggleController", isOn=True, onColorBg=SWITCH_ON, offColorBg=SWITCH_OFF,
                     toggleBgImage=f"{name}Bg", toggle=name, handle=f"{name}Handle", handleOffset=KNOB_MARGIN,
                     onIcon=f"{name}On", offIcon=f"{name}Off", speed=1.5, **flags)]
    return pill(name, "AÇIK", "KAPALI", drive, texts)


def choice(setting, options, texts):
    id_ = f"choice{setting}"
    width = len(options) * OPTION[0] + (len(options) - 1) * OPTION_GAP
    kids = []
    for i, (label, turkish) in enumerate(options):
        x = -width + OPTION[0] / 2 + i * (OPTION[0] + OPTION_GAP)
        kids.append(ui.node(f"Option {label}", ui.at((1, 0.5), (x, 0), OPTION, (0.5, 0.5)),
                            ui.comp("Image", cid=f"{id_}Option{i}", color=QUIET, sprite="shape:rounded",
                                    raycastTarget=True),
                            ui.comp("Button", onClick=[ui.call(id_, "Choose", i)]), children=[
                                ui.text("Label", ui.STRETCH, label, size=SMALL_SIZE, bold=True, shadow=False,
                                        id_=texts.add(f"{id_}Label{i}", turkish))]))
    return ui.node(id_, ui.at((1, 0.5), (-24, 0), (width, OPTION[1]), (1, 0.5)),
                   ui.comp("SettingChoice", setting=setting,
                           options=[f"{id_}Option{i}" for i in range(len(options))],
                           labels=[f"{id_}Label{i}" for i in range(len(options))],
                           chosenColor=ui.GOLD, otherColor=QUIET, chosenLabel=DARK, otherLabel=ui.INK),
                   id=id_, children=kids)


def slider(setting):
    id_ = f"slider{setting}"
    track = ui.node(id_, ui.at((1, 0.5), (-24 - VALUE_WIDTH - 20, 0), SLIDER, (1, 0.5)),
                    ui.comp("Slider", minValue=0, maxValue=1, value=0.5, trackColor=[0.05, 0.04, 0.03, 0.8],
                            fillColor=ui.GOLD),
                    ui.comp("SettingSlider", setting=setting, valueText=f"{id_}Value"), id=id_)
    value = ui.text("Value", ui.at((1, 0.5), (-24, 0), (VALUE_WIDTH, 70), (1, 0.5)), "", size=LABEL_SIZE,
                    bold=True, color=ui.GOLD, align="MiddleRight", id_=f"{id_}Value")
    return track, value


def section(index, rows, texts):
    kids = []
    for r, (kind, label, turkish, what) in enumerate(rows):
        y = ROW_TOP - r * ROW_STEP
        label_id = texts.add(f"section{index}Row{r}Label", turkish)
        if kind == "slider":
            track, value = slider(what)
            row = row_node(label, y, label, label_id, track)
            row["children"].append(value)
        elif kind == "switch":
            row = row_node(label, y, label, label_id, setting_switch(what, texts))
        elif kind == "choice":
            row = row_node(label, y, label, label_id, choice(what[0], what[1], texts))
        else:
            row = row_node(label, y, label, label_id, part_switch(what[0], what[1], texts))
        kids.append(row)
    return ui.node(f"Section {index}", ui.STRETCH, id=f"section{index}", active=index == 0, children=kids)


def tabs(texts):
    width = len(SECTIONS) * TAB[0] + (len(SECTIONS) - 1) * TAB_GAP
    out = []
    for i, (name, turkish, _) in enumerate(SECTIONS):
        x = -width / 2 + TAB[0] / 2 + i * (TAB[0] + TAB_GAP)
        out.append(ui.node(f"Tab {name}", ui.at((0.5, 1), (x, -140), TAB, (0.5, 1)),
                           ui.comp("Image", cid=f"tab{i}", color=QUIET, sprite="shape:rounded", raycastTarget=True),
                           ui.comp("Button", onClick=[ui.call(ROOT_ID, "ShowSection", i)]), children=[
                               ui.text("Label", ui.STRETCH, name, size=SMALL_SIZE, bold=True, shadow=False,
                                       id_=texts.add(f"tab{i}Label", turkish))]))
    return out


def panel():
    texts = Texts()
    title = ui.text("Title", ui.at((0, 1), (52, -28), (700, 90), (0, 1)), "SETTINGS", size=TITLE_SIZE, bold=True,
                    color=ui.GOLD, align="MiddleLeft", id_=texts.add("title", "AYARLAR"))
    close = ui.button("Close", ui.at((1, 1), (-36, -24), (300, 100), (1, 1)), "CLOSE", ui.GOLD,
                      [ui.call(ROOT_ID, "SetActive", False)], id_="close", size=LABEL_SIZE)
    texts.add("closeLabel", "KAPAT")
    sections = [section(i, rows, texts) for i, (_, _, rows) in enumerate(SECTIONS)]
    root = ui.window("Settings Panel", WINDOW, [title, close] + tabs(texts) + sections, id_=ROOT_ID, active=None)
    body = root["children"][0]
    body["components"][1]["fields"]["color"] = OPAQUE_PANEL  # the menu does not show through the rows
    root["components"] += [
        ui.comp("SettingsPanel", sections=[f"section{i}" for i in range(len(SECTIONS))],
                tabs=[f"tab{i}" for i in range(len(SECTIONS))],
                tabLabels=[f"tab{i}Label" for i in range(len(SECTIONS))],
                tabOnColor=ui.GOLD, tabOffColor=QUIET, labelOnColor=DARK, labelOffColor=ui.INK),
        ui.comp("TextLangugae", Texts=texts.ids, StringsTurkish=texts.turkish)]
    return root


def main():
    with open(OUT, "w") as f:
        json.dump(panel(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print(f"wrote {os.path.relpath(OUT, ui.ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
