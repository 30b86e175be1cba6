#!/usr/bin/env python3
"""Writes the level scenes and templates in assets/ from one layout description.

The JSON files are the content the engine loads; this script only saves typing the same bay,
sign and button many times over. Edit the tables here, run it, and commit both.
    python3 tools/content/make_content.py          # writes the files
    python3 tools/content/make_content.py --check  # fails when a file differs from the script
    python3 tools/content/make_content.py --scale 10 --out DIR
        # a copy of assets/ in DIR whose levels have ten times the areas and cars (benchmarks)
"""
import json
import math
import shutil
import sys
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
ROOT = ASSETS
SCALE = 1  # areas and cars of every level, times the shipped ones

# World layout: x runs across the screen, z away from the camera. The road runs along x at z = 0,
# the bays stand above it, the guards' booth and home grid below it.
BAY_WIDTH = 2.2
BAY_DEPTH = 4.0
BAY_Z = 3.9
ROAD_Z = 0.0
ROAD_WIDTH = 3.0
NEXT_WIDTH = 2.2  # the next-level area at the end of the row
GRID_SPACE = 1.4
ROW_MARGIN = 0.3  # grass beside each row, in view
GATE_MARGIN = 0.5
MIN_BAY_PIXELS = 144  # a bay's width on the 1080-wide reference screen: 48 px at 1x
TAP_HEIGHT = 1.0  # the bays' tap volumes: their top face is what a finger meets first
GUARD_RADIUS = 0.3
REJECT_SIZE = 4.0  # turned-away cars' waypoint boxes: a car turning at full speed passes through
BAY_LANE_HALF = 0.6  # a guard's lane into its bay: its half width, and how far short of the
BAY_LANE_BACK = 0.6  # bay's far edge it ends (the guard stands at the bay's middle)
WAYPOINT_CLEARANCE = 0.5  # road between the guards' reach and the first waypoint box
# Each area's waypoints stand this far beyond the previous area's: a car takes any waypoint box at
# the place of one of its own for that one, and boxes are switched off and on under cars as other
# cars are turned away, so a shared place could turn a car round.
WAYPOINT_STAGGER = 0.5

# Each level: its bays' kinds in area-number order. Areas 1 and 2 are standard: the tutorial's
# first two cars go there.
LEVELS = [
    ["Standart", "Standart", "Standart", "Electrical", "Bus"],
    ["Standart", "Standart", "Electrical", "Standart", "Electrical", "Bus"],
    ["Standart", "Standart", "Electrical", "Bus", "Standart", "Electrical", "Bus"],
]
BAY_MATERIAL = {"Standart": "BayStandard", "Electrical": "BayElectric", "Bus": "BayBus"}
CAR_TEMPLATES = {
    "Standart": ["templates/CarRed.json", "templates/CarBlue.json", "templates/CarWhite.json"],
    "Electrical": ["templates/CarElectric.json"],
    "Bus": ["templates/Bus.json"],
}
# Seconds between spawner steps, by level: later levels have more bays to fill.
SPAWN_INTERVAL = [[2.5, 4.5], [2.0, 4.0], [1.8, 3.5]]
REJECTION_RATE = [15, 20, 25]
GROUND_MASK = 1 << 8  # the "Ground" layer: bays and the ground take tap rays


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=None, children=None, **keys):
    o = {"name": name}
    o.update(keys)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, size, material, **extra):
    f = {"shape": shape, "size": size}
    f.update(extra)
    return [comp("MeshFilter", **f), comp("MeshRenderer", material=material)]


def rect(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                pivot=list(pivot), anchoredPosition=list(pos), sizeDelta=list(size))


def label(name, pos, size, text, font=56, color=None, anchor=(0.5, 0.5)):
    fields = {"text": text, "fontSize": font, "raycastTarget": False}
    if color:
        fields["color"] = color
    return obj(name, [rect(pos, size, anchor), comp("Text", **fields)])


def image(sprite, color, raycast=True, **extra):
    return comp("Image", sprite=sprite, color=color, raycastTarget=raycast, **extra)


def spline(points):
    return comp("SplineComputer", points=[{"position": p} for p in points])


def world_canvas(name, pos, size, children, rotation=(50, 0, 0), active=True):
    # World-space signs: 100 canvas units to a metre, tilted toward the camera.
    return obj(name, [rect((0, 0), size), comp("Canvas", renderMode="WorldSpace")],
               children, position=list(pos), rotation=list(rotation), scale=[0.01, 0.01, 0.01],
               active=active)


def hex_color(text, alpha=1.0):
    return [round(int(text[k:k + 2], 16) / 255, 4) for k in (1, 3, 5)] + [alpha]


# Colours of the house palette for UI pieces drawn without a material.
GOLD = hex_color("#FFD23F")
PANEL = hex_color("#1E2633", 0.92)
WHITE = [1, 1, 1, 1]
DARK = hex_color("#1E2633")
GREEN = hex_color("#3DDC84")
GREY = hex_color("#A8B0BD")


def tints(color):
    # A button drawn white and tinted: its colour, a little lighter under the pointer, darker
    # while pressed, the house grey while it cannot be pressed. The pointer stays "over" a
    # button after a tap on a phone, so the highlight must keep the colour.
    shade = lambda k: [round(min(1.0, c * k), 4) for c in color[:3]] + [1]
    return {"normalColor": color, "highlightedColor": shade(1.06), "pressedColor": shade(0.85),
            "disabledColor": GREY}


class Layout:
    """Where a level's pieces stand. Up to five bays fit one row across a portrait screen with
    each bay still a big enough tap target; more bays are split over two rows facing each other
    across the road, the first row above it."""

    def __init__(self, count):
        self.count = count
        self.rows = 1 if count <= 5 else 2
        upper = count if self.rows == 1 else (count + 1) // 2
        lower = count - upper
        # The next-level area ends the last row.
        widths = [upper * BAY_WIDTH] if self.rows == 1 else [upper * BAY_WIDTH,
                                                              lower * BAY_WIDTH]
        widths[-1] += NEXT_WIDTH
        self.width = max(widths)
        # (z of the row's near edge, width) per row
        self.row_extents = [(BAY_Z - BAY_DEPTH / 2, widths[0])]
        if self.rows == 2:
            self.row_extents.append((-BAY_Z - BAY_DEPTH / 2, widths[1]))
        self.slots = []  # (x, side) per area; side +1 above the road, -1 below
        for row, bays in enumerate([upper, lower][:self.rows]):
            left = -widths[row] / 2
            side = 1 if row == 0 else -1
            for k in range(bays):
                self.slots.append((left + BAY_WIDTH * (k + 0.5), side))
            if row == self.rows - 1:
                self.next_area = (left + bays * BAY_WIDTH + NEXT_WIDTH / 2, side)
        self.enter = -self.width / 2 - 9.0  # cars appear and leave off screen
        self.leave = self.width / 2 + 9.0
        self.grid_z = -4.6 if self.rows == 1 else -4.6 - BAY_DEPTH - 0.8
        self.grid_x = -GRID_SPACE * 1.5 + 0.8  # leaves room on the left for the booth
        # Turned-away cars' waypoints lie on the road past the right end of everything a guard is
        # sent to or lives on, the bays and the home grid's four slots across: where guards cross
        # the road to the upper bays, a box on it would be walked through.
        # Guards walk round the ends of the rows of bays (see bay_rows_walls), past their margin.
        reach = max(max(x for x, _ in self.slots) + BAY_WIDTH / 2,
                    self.grid_x + GRID_SPACE * 3,
                    max(width / 2 + ROW_MARGIN + GUARD_RADIUS for width in widths)) + GUARD_RADIUS
        self.waypoint_x = reach + WAYPOINT_CLEARANCE + REJECT_SIZE / 2
        # Before the first bay's turn, so every car meets it.
        self.gate_x = min(x for x, _ in self.slots) - BAY_WIDTH / 2 - 1.0
        self.turns = sorted(set(x - 1.6 for x, _ in self.slots))

    def camera(self):
        # 50 degrees down with 60 degrees of vertical view: the rays 31 and 70 degrees below the
        # horizon bound the part of the screen between the money pill and the panel's handle;
        # the bays' top edge and the home grid's bottom edge must lie between them. Across (at
        # 9:16 the view is 0.65 x its depth along the view axis wide) each row and the gate must
        # fit; where the gate stands out past the first bay, the camera moves a little toward it.
        top = BAY_Z + BAY_DEPTH / 2 + 0.8
        bottom = self.grid_z - GRID_SPACE * 2 - 0.6
        far, near = 1 / math.tan(math.radians(31)), 1 / math.tan(math.radians(70))
        pitch = math.radians(50)
        # (left, right, z) of what must be in view: the rows with a margin, the gate's post.
        spans = [(-width / 2 - ROW_MARGIN, width / 2 + ROW_MARGIN, row_z)
                 for row_z, width in self.row_extents]
        spans.append((self.gate_x - 0.2 - GATE_MARGIN, self.gate_x + 0.2, ROAD_Z - 1.7))
        height = (top - bottom) / (far - near)
        while True:
            # The middle of the camera positions that keep both edges on screen.
            z = ((top - height * far) + (bottom - height * near)) / 2
            half = lambda at, y=0: 0.325 * ((at - z) * math.cos(pitch) +
                                            (height - y) * math.sin(pitch))
            lowest = max(right - half(at) for left, right, at in spans)
            highest = min(left + half(at) for left, right, at in spans)
            if lowest <= highest:
                x = min(max(0.0, lowest), highest)
                bay = BAY_WIDTH / (2 * half(BAY_Z, TAP_HEIGHT)) * 1080
                # A scaled level is for benchmarks, not for fingers.
                if bay < MIN_BAY_PIXELS and SCALE == 1:
                    raise SystemExit("a bay is %.0f of 1080 pixels across, below %d: the level "
                                     "is too wide" % (bay, MIN_BAY_PIXELS))
                return [round(x, 2), round(height, 2), round(z, 2)]
            height *= 1.01


def padlock(name, pos):
    # A gold badge with a dark padlock: a shackle ring over the lock's body.
    return obj(name, [rect(pos, (64, 64)), image("Circle", GOLD, False)], [
        obj("Shackle", [rect((0, 8), (30, 34)), image("RoundedRect", DARK, False,
                                                      cornerRadius=15)], [
            obj("Hole", [rect((0, 2), (14, 22)), image("RoundedRect", GOLD, False,
                                                       cornerRadius=7)])]),
        obj("Body", [rect((0, -8), (40, 28)), image("RoundedRect", DARK, False,
                                                    cornerRadius=6)])])


def area(lay, i, kind):
    n = i + 1
    x, side = lay.slots[i]
    z = BAY_Z * side
    base = "Areas/Area%d" % n
    enter, leave = lay.enter, lay.leave
    turn = [x - 1.6, 0, ROAD_Z]
    spot = [x, 0, z]
    approach = [[enter, 0, ROAD_Z], [enter + 3.0, 0, ROAD_Z], turn, [x, 0, z - 2.2 * side], spot]
    out = [x + 1.3, 0, ROAD_Z]
    # A leaving car takes the first leg where it stands, at its end, and backs out toward its
    # start, where the second leg begins. It backs straight until its front is clear of the
    # neighbours' bays (a bus beside a parked car has 0.3 m to spare), then swings onto the road.
    exit1 = [out, [x + 0.3, 0, ROAD_Z + 0.3 * side], [x, 0, z - 2.8 * side],
             [x, 0, z - 1.5 * side], spot]
    exit2 = [out, [x + 3.0, 0, ROAD_Z], [leave, 0, ROAD_Z]]
    # Turned-away cars go off along the road's far edge and leave the screen; the waypoints'
    # volumes are big enough that a car turning at full speed still passes through them.
    lane = ROAD_Z - 1.0 * side
    ahead = lay.waypoint_x + WAYPOINT_STAGGER * i
    rejects = [[ahead, 0, lane], [ahead + 3.0, 0, lane], [leave + 2, 0, lane]]
    mark_color = [1, 1, 1, 0.9]
    # Signs of the lower row stand over the bay's far end, off the road.
    sign_at = [0, 1.6, 0 if side > 0 else -0.8]
    # The held sign floats just over the guard's head, in both rows.
    held_at = [0, 2.5, 0]
    # 224 units (2.24 m) across and a 64-unit title: on a 9:16 phone the sign is a 48 CSS px
    # target and its smallest line 12 CSS px high.
    price_sign = world_canvas("BuyArea", sign_at, [224, 224], [
        obj("Button", [rect((0, 0), (224, 224)), image("RoundedRect", WHITE),
                       comp("Button", targetGraphic=base + "/BuyArea/Button",
                            colors=tints(GOLD))], [
            label("Price", (0, -34), (210, 100), "$0", 76, DARK),
            label("Title", (0, 58), (210, 70), "BUY", 64, DARK)]),
        padlock("Lock", (-94, 94))])
    # The held sign is narrower than a bay, so neighbours' signs never meet; its figure is 12 CSS
    # px high on a 9:16 phone.
    reserved = world_canvas("Reserved", held_at, [200, 96], [
        obj("Pill", [rect((0, 0), (200, 96)), image("RoundedRect", PANEL, False)]),
        obj("Coin", [rect((-66, 0), (56, 56)), image("Circle", GOLD, False),
                     comp("HoverAnimation", HoverDirection="Vertical", HoverDistance=6,
                          Duration=0.6, Ease="InOutSine")]),
        label("Money", (30, 0), (124, 90), "$50", 56, GOLD)], active=False)
    # Painted on the bay, so seen foreshortened: the marks are 12 CSS px high on a 9:16 phone.
    kind_sign = world_canvas("KindSign", [0, 0.05, 1.0], [200, 200], [
        label("Mark", (0, 0), (200, 200), {"Standart": "P", "Electrical": "EV", "Bus": "BUS"}[kind],
              {"Standart": 150, "Electrical": 132, "Bus": 104}[kind], mark_color)],
        rotation=(90, 0, 0))
    return obj("Area%d" % n, mesh("Box", [BAY_WIDTH - 0.3, 0.04, BAY_DEPTH],
                                   BAY_MATERIAL[kind]) + [
        comp("CarParkAreaController", isEmpty=True, carType=kind,
             spline=base + "/Approach", exitSpline1=base + "/Exit1", exitSpline2=base + "/Exit2",
             rejectPoints=[base + "/Reject%d" % k for k in (1, 2, 3)],
             meshMaterial=BAY_MATERIAL[kind], carParkObjects={"carParkID": n},
             buyArea=base + "/BuyArea", buyAreaLockButton=base + "/BuyArea/Lock",
             reservedArea=base + "/Reserved", reservedAreaMoneyText=base + "/Reserved/Money")], [
        obj("Coll", [comp("BoxCollider", isTrigger=True, size=[BAY_WIDTH, TAP_HEIGHT, BAY_DEPTH],
                          center=[0, TAP_HEIGHT / 2, 0])], tag="CarParkAreaColl", layer="Ground"),
        obj("LineLeft", mesh("Box", [0.12, 0.02, BAY_DEPTH], "BayLine"),
            position=[-BAY_WIDTH / 2, 0.03, 0]),
        obj("LineRight", mesh("Box", [0.12, 0.02, BAY_DEPTH], "BayLine"),
            position=[BAY_WIDTH / 2, 0.03, 0]),
        price_sign, reserved, kind_sign,
        # Paths and waypoints are children so the bay moves as one; their points are in world
        # space, so they sit at the origin of the bay's parent.
        obj("Approach", [spline(approach)], position=[-x, 0, -z]),
        obj("Exit1", [spline(exit1)], position=[-x, 0, -z]),
        obj("Exit2", [spline(exit2)], position=[-x, 0, -z]),
        obj("Junction", [comp("Node", connections=[
            {"spline": "Road/Main", "pointIndex": 1 + lay.turns.index(turn[0])},
            {"spline": base + "/Approach", "pointIndex": 2}], hasSwitch=True, bridges=[
            {"active": True, "a": 0, "b": 1, "aToBDirection": "Forward",
             "bToADirection": "Backward"}])], position=[turn[0] - x, 0, -z]),
    ] + [obj("Reject%d" % (k + 1), [comp("BoxCollider", isTrigger=True,
                                         size=[REJECT_SIZE, 2.0, REJECT_SIZE])],
             position=[p[0] - x, 0, p[2] - z], tag="RejectPoint")
         for k, p in enumerate(rejects)], position=[x, 0.02, z])


def gear_icon():
    # Four rounded bars turned in steps of 45 degrees make the eight teeth; a disc with a hole
    # sits over their middle.
    teeth = [obj("Tooth%d" % (k + 1), [rect((0, 0), (104, 26)),
                                       image("RoundedRect", WHITE, False, cornerRadius=6)],
                 rotation=[0, 0, 45 * k]) for k in range(4)]
    return obj("Gear", [rect((0, 0), (104, 104))], teeth + [
        obj("Wheel", [rect((0, 0), (76, 76)), image("Circle", WHITE, False)]),
        obj("Hole", [rect((0, 0), (30, 30)), image("Circle", PANEL[:3] + [1], False)])])


def speaker_icon():
    # A box, a cone (a quarter of a disc opening to the right) and a sound wave.
    return obj("Speaker", [rect((0, 0), (90, 90))], [
        obj("Cone", [rect((-20, 0), (80, 80)),
                     image("Circle", WHITE, False, type="Filled", fillMethod="Radial360",
                           fillOrigin=1, fillAmount=0.25)], rotation=[0, 0, 45]),
        obj("Box", [rect((-26, 0), (22, 30)), image("RoundedRect", WHITE, False,
                                                    cornerRadius=4)]),
        obj("Wave", [rect((32, 0), (10, 40)), image("RoundedRect", WHITE, False,
                                                     cornerRadius=5)])])


# The guide's pointing hand, in canvas units with the index fingertip at (0, 0): the guide moves
# the hand's origin onto its target and scales about it. (name, centre, size, corner radius,
# turn in degrees); later pieces draw over earlier ones.
HAND_PIECES = [
    ("Thumb", (-34, -150), (42, 96), 21, 48),
    ("Palm", (42, -160), (136, 118), 38, 0),
    ("Finger2", (40, -104), (40, 64), 20, 0),
    ("Finger3", (78, -110), (38, 60), 19, 0),
    ("Finger4", (110, -120), (34, 52), 17, 0),
    ("Index", (0, -62), (44, 124), 22, 0),
    ("Cuff", (46, -238), (128, 46), 14, 0),
]
HAND_OUTLINE = 7  # canvas units of dark edge around each piece
HAND_SHADOW = (10, -12)
HAND_TILT = 22  # degrees: the finger points up and a little to the left
# The guide sets the hand's scale to 1.5 when it hides it, so the second time it points the hand
# is 1.5 times as big. Authored at 1.5 too, it is the same size both times.
HAND_SCALE = 1.5
HAND_POSE_SCALE = 0.57


def tutorial_hand():
    def layer(name, grow, color, cuff_color, offset=(0, 0)):
        return obj(name, [rect(offset, (0, 0))], [
            obj(piece, [rect(centre, (w + 2 * grow, h + 2 * grow)),
                        image("RoundedRect", cuff_color if piece == "Cuff" else color, False,
                              cornerRadius=radius + grow)], rotation=[0, 0, turn])
            for piece, centre, (w, h), radius, turn in HAND_PIECES])
    # A soft shadow, a dark edge and the white hand with a cuff of the standard bays' blue; the
    # edge keeps it readable on grass, asphalt and the white signs alike.
    return obj("TutorialHand", [rect((0, 0), (180, 180))], [
        obj("Pose", [rect((0, 0), (0, 0))], [
            layer("Shadow", HAND_OUTLINE, [0, 0, 0, 0.28], [0, 0, 0, 0.28], HAND_SHADOW),
            layer("Outline", HAND_OUTLINE, DARK, DARK),
            layer("Fill", 0, WHITE, hex_color("#4DA3FF"))], rotation=[0, 0, HAND_TILT],
            scale=[HAND_POSE_SCALE] * 3)],
        scale=[HAND_SCALE] * 3, active=False)


# The upgrade panel's anchored height over the bottom of the screen's safe area, and its handle's
# over the panel's top edge. Closed, the panel's top lies 130 units below the safe area, more than
# any phone's bottom inset, and the handle rests 10 units above the safe area's bottom.
PANEL_Y = {"open": 0, "closed": -770}
HANDLE_Y = {"open": 10, "closed": 140}
PANEL_CORNER = 48
SHEET = PANEL[:3] + [1]  # opaque, so the panel and its skirt meet without a seam
# The money pill's bottom (175 from the top), the open panel with its handle (800) and margins.
HUD_FIT_HEIGHT = 1000


def hud():
    up = "HUD/UpgradePanel"
    buttons = []
    for k, (name, title, glyph) in enumerate([("Add", "GUARD", "+"), ("Speed", "SPEED", ">>"),
                                              ("Income", "INCOME", "$")]):
        buttons.append(obj(name + "Button", [
            rect(((k - 1) * 340, -90), (300, 300)), image("RoundedRect", WHITE),
            comp("Button", targetGraphic="%s/%sButton" % (up, name), colors=tints(GREEN))], [
            # Dark text: white or gold on the green and the grey would barely read. The labels'
            # boxes are stacked without overlapping, so a check of the layout can tell them apart.
            label("Title", (0, 100), (280, 60), title, 52, DARK),
            obj("Icon", [rect((0, 20), (110, 110)), image("Circle", WHITE, False)], [
                label("Glyph", (0, 0), (110, 70), glyph, 64, DARK)]),
            label("Level", (0, -50), (280, 50), "LV 1", 44, DARK),
            # Empty until priced: a button already at its top level on entry keeps it so.
            label("Price", (0, -110), (280, 64), "", 60, DARK)]))
    # Both curves move rectangles by their anchored positions, so the panel slides the same way
    # on every screen shape. Open, the panel rests on the bottom of the safe area with its handle
    # just above it; closed, the panel sinks out of sight (past a notched phone's bottom inset
    # too) while its handle stays on screen, so the handle moves less than the panel.
    panel_clip = lambda name, a, b: {"name": name, "curves": [
        {"path": path, "property": "RectTransform.anchoredPosition.y", "curve": {"keys": [
            {"time": 0, "value": value[a], "tangent": "Smooth"},
            {"time": 0.3, "value": value[b], "tangent": "Smooth"}]}}
        for path, value in (("", PANEL_Y), ("OpenPanelButton", HANDLE_Y))]}
    open_button = obj("OpenPanelButton", [
        rect((0, HANDLE_Y["closed"]), (360, 150), anchor=(0.5, 1), pivot=(0.5, 0)),
        image("RoundedRect", GREEN, True),
        comp("Button", targetGraphic=up + "/OpenPanelButton")], [
        label("Label", (0, 0), (340, 120), "UPGRADES", 56, WHITE)])
    # Sound and vibration ride in the panel, so they are live whenever it is and the mute
    # button's mirror binding always reaches them; the gear opens the panel.
    settings = obj("Settings", [rect((0, 210), (1040, 170))], [
        toggle("Sound", (-255, 0), "SOUND", "HUD/MuteButton"),
        toggle("Vibration", (255, 0), "VIBRATION", None, haptic=True)])
    # Below the panel, the same colour down past the screen's bottom edge, so the strip under
    # a phone's home indicator is not bare grass while the panel is open; it covers the panel's
    # rounded bottom corners, so the panel reads as a sheet rising from the bottom edge.
    skirt = obj("Skirt", [rect((0, PANEL_CORNER), (1080, 200 + PANEL_CORNER), anchor=(0.5, 0),
                               pivot=(0.5, 1)),
                          image("Rect", SHEET, False)])
    panel = obj("UpgradePanel", [
        rect((0, PANEL_Y["closed"]), (1080, 640), anchor=(0.5, 0), pivot=(0.5, 0)),
        image("RoundedRect", SHEET, True, cornerRadius=PANEL_CORNER),
        comp("Animator", controller={
            "parameters": [{"name": "Upgrade_UI_Open", "type": "Trigger"},
                           {"name": "Upgrade_UI_Close", "type": "Trigger"}],
            "states": [
                {"name": "Closed", "clip": panel_clip("Upgrade_UI_Close", "open", "closed"),
                 "transitions": [{"destination": "Open", "conditions": [
                     {"mode": "If", "parameter": "Upgrade_UI_Open"}]}]},
                {"name": "Open", "clip": panel_clip("Upgrade_UI_Open", "closed", "open"),
                 "transitions": [{"destination": "Closed", "conditions": [
                     {"mode": "If", "parameter": "Upgrade_UI_Close"}]}]}]})],
        [skirt] + buttons + [open_button, settings])
    settings_button = obj("SettingsButton", [
        rect((-110, -110), (160, 160), anchor=(1, 1)), image("Circle", PANEL, True),
        comp("Button", onClick=[{"target": "HUD", "component": "UIManager",
                                 "method": "OpenUpgradePanel"}])], [gear_icon()])
    # The mute button takes the top left corner: below the gear it would meet the open panel on a
    # turned tablet.
    mute = obj("MuteButton", [
        rect((110, -110), (160, 160), anchor=(0, 1)), image("Circle", PANEL, True),
        comp("Toggle", isOn=True, graphic="HUD/MuteButton/On", onValueChanged=[
            {"target": "Settings", "component": "SettingsManager", "method": "SoundChange"},
            {"target": SETTINGS + "/Sound", "component": "Toggle",
             "method": "SetIsOnWithoutNotify"}])], [
        obj("Off", [rect((0, 0), (112, 112)), image("Circle", GREY, False)]),
        obj("On", [rect((0, 0), (112, 112)), image("Circle", GREEN, False)]),
        speaker_icon()])
    money = obj("Money", [rect((0, -110), (420, 130), anchor=(0.5, 1)),
                          image("RoundedRect", PANEL, False)], [
        obj("Coin", [rect((-150, 0), (100, 100)), image("Circle", GOLD, False)]),
        label("Amount", (40, 0), (300, 110), "0", 72, WHITE)])
    tutorial = tutorial_hand()
    collect = obj("MoneyCollect", [rect((0, 0), (100, 100))], [
        obj("Icon", [rect((0, 0), (90, 90)), image("Circle", GOLD, False)])], active=False)
    return obj("HUD", [
        comp("RectTransform"), comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=10),
        # The layout's 1080 units of width always fit, and so does the height the open panel,
        # its handle and the money pill need stacked, so a turned phone keeps every piece.
        comp("CanvasScaler", uiScaleMode="Fit", referenceResolution=[1080, 1920],
             fitHeight=HUD_FIT_HEIGHT),
        # The payout's flight; its flying object and the coin icon are the UIManager's.
        comp("UICollectMoneyEffect"),
        comp("UIManager", transforms={"moneyIconPos": "HUD/Money/Coin",
                                      "moneyParent": "HUD/MoneyCollect",
                                      "moneyPos": "HUD/MoneyCollect/Icon"},
             gameobjects={"UpgradePanel": up}, texts={"moneyText": "HUD/Money/Amount"},
             openUpgradePanelButton=up + "/OpenPanelButton", settingsButton="HUD/SettingsButton",
             addButton=up + "/AddButton", speedButton=up + "/SpeedButton",
             incomeButton=up + "/IncomeButton",
             addButtonLevelText=up + "/AddButton/Level",
             speedButtonLevelText=up + "/SpeedButton/Level",
             incomeButtonLevelText=up + "/IncomeButton/Level",
             addButtonPriceText=up + "/AddButton/Price",
             speedButtonPriceText=up + "/SpeedButton/Price",
             incomeButtonPriceText=up + "/IncomeButton/Price")],
        [money, panel, settings_button, mute, tutorial, collect])


SETTINGS = "HUD/UpgradePanel/Settings"


def toggle(name, pos, title, mirror, haptic=False):
    path = SETTINGS + "/" + name
    bindings = [{"target": "Settings", "component": "SettingsManager",
                 "method": "HapticChange" if haptic else "SoundChange"}]
    if mirror:
        bindings.append({"target": mirror, "component": "Toggle",
                         "method": "SetIsOnWithoutNotify"})
    return obj(name, [rect(pos, (480, 150)), image("RoundedRect", [1, 1, 1, 0.08], True),
                      comp("Toggle", isOn=True, graphic=path + "/Switch/Knob",
                           onValueChanged=bindings)], [
        label("Label", (-80, 0), (300, 110), title, 48, WHITE),
        obj("Switch", [rect((150, 0), (160, 96)), image("RoundedRect", DARK, False)], [
            obj("Knob", [rect((32, 0), (86, 86)), image("Circle", GREEN, False)])])])


def trees(lay):
    # Low-poly trees on the grass around the lot: a trunk and two stacked crowns, a darker green
    # than the grass so they stand out. Below the guards' grid they fill the grass the panel
    # covers when it is open.
    half = lay.width / 2
    top = BAY_Z + BAY_DEPTH / 2 + 1.8
    grid = lay.grid_z
    x, height, z = lay.camera()
    handle = z + height / math.tan(math.radians(70))  # the ground at the handle's top edge
    spots = [(-half - 1.5, top), (-half + 2.5, top + 0.8), (half - 1.0, top + 0.5),
             (half + 1.8, top - 1.0), (half + 1.2, grid + 0.8), (-half - 1.8, grid + 1.0)]
    spots += [(tx, tz) for tx, tz in [(-half + 1.2, grid - 4.4), (-0.6, grid - 5.2),
                                      (half - 2.8, grid - 4.0), (half - 0.2, grid - 6.6)]
              if tz > handle + 1.0]
    out = []
    for k, (x, z) in enumerate(spots):
        out.append(obj("Tree%d" % (k + 1), mesh("Cylinder", [0.3, 1.0, 0.3], "Trunk",
                                                 radius=0.15), [
            obj("Crown", mesh("Sphere", [1.6, 1.6, 1.6], "Leaves", radius=0.8),
                position=[0, 1.1, 0]),
            obj("Top", mesh("Sphere", [1.1, 1.1, 1.1], "Leaves", radius=0.55),
                position=[0.1, 1.8, 0.1])], position=[x, 0.5, z]))
    return out


def lot(lay):
    # The asphalt and painted lines of each row, so bays not yet for sale still read as bays.
    rows = []
    for side in ([1] if lay.rows == 1 else [1, -1]):
        xs = [x for x, sd in lay.slots if sd == side]
        left, right = min(xs) - BAY_WIDTH / 2, max(xs) + BAY_WIDTH / 2
        if lay.next_area[1] == side:
            right += NEXT_WIDTH
        z = BAY_Z * side
        name = "Upper" if side > 0 else "Lower"
        rows.append(obj(name + "Lot", mesh("Box", [right - left + 0.8, 0.02, BAY_DEPTH + 0.8],
                                              "Asphalt"), [
            obj("Line%d" % k, mesh("Box", [0.12, 0.02, BAY_DEPTH], "BayLine"),
                position=[left + k * BAY_WIDTH - (left + right) / 2, 0.025, 0])
            for k in range(len(xs) + 1)], position=[(left + right) / 2, 0.01, z]))
    return rows


def bay_rows_walls(lay):
    """Each row of bays is a wall for the guards with one lane into each bay, down its middle: a
    guard on its way walks in front of the bays, never across a neighbour's bay, where cars park
    and turn in. The lanes end short of the bays' far edge, so each row is one wall."""
    walls = []
    near, far = BAY_Z - BAY_DEPTH / 2, BAY_Z + BAY_DEPTH / 2  # from the road, in either row
    for row, (_, width) in enumerate(lay.row_extents):
        side = 1 if row == 0 else -1
        lane_end = far - BAY_LANE_BACK
        lanes = sorted(x for x, s in lay.slots if s == side)
        left, right = -width / 2 - ROW_MARGIN, width / 2 + ROW_MARGIN
        points = [[left, far], [right, far], [right, near]]
        for x in reversed(lanes):
            points += [[x + BAY_LANE_HALF, near], [x + BAY_LANE_HALF, lane_end],
                       [x - BAY_LANE_HALF, lane_end], [x - BAY_LANE_HALF, near]]
        points.append([left, near])
        walls.append([[px, 0, pz * side] for px, pz in points])
    return walls


def level_scene(level):
    kinds = LEVELS[level - 1] * SCALE
    count = len(kinds)
    lay = Layout(count)
    enter, leave = lay.enter, lay.leave
    width = leave - enter
    grid_z = lay.grid_z
    grid_x = lay.grid_x
    booth = (grid_x - 2.0, grid_z - GRID_SPACE / 2)
    # Grass behind the upper bays is walkable, so the row's wall stands free of the outline.
    nav_top = BAY_Z + BAY_DEPTH / 2 + 1.0
    holes = [  # the booth is an obstacle for the guards
        {"points": [[booth[0] - 0.8, 0, booth[1] - 0.8], [booth[0] + 0.8, 0, booth[1] - 0.8],
                    [booth[0] + 0.8, 0, booth[1] + 0.8], [booth[0] - 0.8, 0, booth[1] + 0.8]]}]
    holes += [{"points": points} for points in bay_rows_walls(lay)]
    # The spinning sign stands on the grass beyond the lot's left end: tall props by the road
    # would hide it.
    sign_x, sign_z = -lay.width / 2 + 0.6, BAY_Z + BAY_DEPTH / 2 + 1.3
    props = [
        obj("SpinningSign", mesh("Box", [1.6, 1.0, 0.1], "BayStandard"), [
            obj("Coin", mesh("Cylinder", [0.6, 0.08, 0.6], "Money", radius=0.3) +
                [comp("HoverAnimation", HoverDirection="Vertical", HoverDistance=0.12, Duration=1.2,
                      Ease="InOutSine")],
                position=[0, 0.9, 0], rotation=[90, 0, 0])],
            position=[sign_x, 2.2, sign_z]),
        obj("Post", mesh("Cylinder", [0.15, 1.7, 0.15], "Kerb", radius=0.08),
            position=[sign_x, 0.85, sign_z]),
    ]
    props[0]["components"].append(comp("RotationAnimation", RotationDirection="Y", Distance=360,
                                       Duration=4.0, LoopType="Restart", Ease="Linear"))
    for k in range(3):
        props.append(obj("Arrow%d" % (k + 1), mesh("Mesh", [1, 1, 1], "BayLine",
                                                    mesh=ARROW_MESH) + [
            comp("HoverAnimation", HoverDirection="Horizontal", HoverDistance=0.3, Duration=0.8,
                 Ease="InOutSine", Delay=0.25 * k)],
            position=[lay.gate_x + 1.4 + 1.5 * k, 0.03, ROAD_Z - 0.75], rotation=[0, 90, 0]))
    next_x, next_side = lay.next_area
    objects = [
        obj("GameManager", [comp("GameManager", usingLevelData=level,
                                 nextLevelArea="NextLevelArea",
                                 nextLevelAreaButton="NextLevelArea/Sign/Button",
                                 nextLevelAreaText="NextLevelArea/Sign/Button/Price",
                                 gameData={"asset": "data/GameData.json"})]),
        obj("InputManager", [comp("InputManager")]),
        obj("Level", [comp("LevelData")]),
        obj("Settings", [comp("SettingsManager", SoundToggle=SETTINGS + "/Sound",
                              HapticToggle=SETTINGS + "/Vibration", MuteButton="HUD/MuteButton")]),
        obj("Pointer", [comp("UIUtilities")]),
        # Framed for 9:16; a taller phone sees more grass above and below, never less lot.
        obj("Main Camera", [comp("Camera", fieldOfView=60, nearClipPlane=0.3,
                                 farClipPlane=200, minimumAspect=0.5625)],
            tag="MainCamera", position=lay.camera(),
            rotation=[50, 0, 0]),
        obj("Sun", [comp("Light", color=[1, 0.96, 0.88, 1], intensity=1.1,
                         shadowStrength=0.5)], rotation=[50, -30, 0]),
        obj("RenderSettings", [comp("RenderSettings", ambientColor=[0.55, 0.6, 0.68, 1],
                                    backgroundColor=[0.47, 0.74, 0.42, 1])]),
        obj("Ground", mesh("Plane", [160, 1, 160], "Grass") + [
            comp("NavSurface", agentRadius=GUARD_RADIUS, outlines=[{"points": [
                [enter, 0, grid_z - 5], [leave, 0, grid_z - 5], [leave, 0, nav_top],
                [enter, 0, nav_top]]}], holes=holes)]),
        obj("Road", mesh("Box", [width + 4, 0.02, ROAD_WIDTH], "Asphalt") + [], [
            obj("Main", [spline([[enter, 0, ROAD_Z]] +
                                [[t, 0, ROAD_Z] for t in lay.turns] +
                                [[leave, 0, ROAD_Z]])], position=[0, 0, 0]),
            obj("CentreLine", mesh("Box", [width, 0.01, 0.1], "BayLine"), position=[0, 0.02, 0]),
            obj("KerbNear", mesh("Box", [width + 4, 0.12, 0.2], "Kerb"),
                position=[0, 0.05, -ROAD_WIDTH / 2 - 0.1]),
        ], position=[0, 0.01, ROAD_Z]),
        obj("Gate", [], [
            obj("Post", mesh("Box", [0.4, 1.2, 0.4], "BarrierStripe"), position=[0, 0.6, -1.7]),
            # The arm lies along +z from its hinge, so a negative turn about x lifts it. The
            # barrier hears only its own volume, which turns with it: a square about the hinge
            # still spans the road when the arm is up.
            obj("Barrier", [comp("BoxCollider", isTrigger=True, size=[1.0, 4.4, 4.4],
                                 center=[-0.8, 0, 0]),
                            comp("BarrierController", targetRot=[-80, 0, 0])], [
                obj("Arm", mesh("Box", [0.15, 0.15, 3.2], "BarrierStripe"), position=[0, 0, 1.6])],
                position=[0, 1.1, -1.6])],
            position=[lay.gate_x, 0, ROAD_Z]),
        obj("Booth", mesh("Box", [1.4, 1.8, 1.4], "Booth"), [
            obj("Roof", mesh("Box", [1.7, 0.2, 1.7], "GuardVest"), position=[0, 1.0, 0]),
            obj("Window", mesh("Box", [1.0, 0.6, 0.05], "Asphalt"), position=[0, 0.2, -0.72])],
            position=[booth[0], 0.9, booth[1]]),
        obj("GuardSpawn1", position=[grid_x - 0.9, 0, grid_z - GRID_SPACE]),
        obj("GuardSpawn2", position=[grid_x - 0.9, 0, grid_z]),
        obj("StickmanManager", [comp("StickmanManager", groundLayer=GROUND_MASK)]),
        obj("Tutorial", [comp("TutorialManager", handImage="HUD/TutorialHand")]),
        obj("UnitSelections", [comp("UnitSelections"),
                               comp("UnitClick", clickable=1, ground=GROUND_MASK)]),
        obj("UpgradeManager", [comp("UpgradeManager",
                                    stickmanPrefab={"template": "templates/Guard.json"},
                                    gridPos=[grid_x, 0, grid_z - GRID_SPACE], gridSize=[2, 4],
                                    gridSpace=GRID_SPACE,
                                    stickmanSpawnPoints=["GuardSpawn1", "GuardSpawn2"])]),
        obj("HomeGrid", mesh("Box", [GRID_SPACE * 4, 0.02, GRID_SPACE * 2], "Asphalt"),
            position=[grid_x + GRID_SPACE * 1.5, 0.015, grid_z - GRID_SPACE / 2]),
        obj("CarManager", [comp("CarManager",
                                carStandartPrefabs=[{"template": t}
                                                    for t in CAR_TEMPLATES["Standart"]],
                                carElectricalPrefabs=[{"template": t}
                                                      for t in CAR_TEMPLATES["Electrical"]],
                                carBusPrefabs=[{"template": t} for t in CAR_TEMPLATES["Bus"]],
                                carParkAreas=["Areas/Area%d" % (i + 1) for i in range(count)],
                                carSpawnInterval=[t / SCALE for t in
                                                  SPAWN_INTERVAL[level - 1]],
                                rejectionRate=REJECTION_RATE[level - 1])]),
        obj("Areas", [], [area(lay, i, k) for i, k in enumerate(kinds)]),
        obj("NextLevelArea", mesh("Box", [NEXT_WIDTH - 0.3, 0.04, BAY_DEPTH], "ButtonEnabled"), [
            # Low and toward the camera: clear of the HUD's top-right buttons above the road,
            # clear of the road below it. The title on two lines, 12 CSS px on a 9:16 phone.
            world_canvas("Sign", [0, 1.2, -0.9], [230, 230], [
                obj("Button", [rect((0, 0), (230, 230)), image("RoundedRect", WHITE),
                               comp("Button", targetGraphic="NextLevelArea/Sign/Button",
                                    colors=tints(GREEN))], [
                    label("Title", (0, 50), (220, 124), "NEXT\nLEVEL", 56, DARK),
                    label("Price", (0, -64), (220, 90), "$0", 70, DARK)])]),
            # A gold marker over the sign, its point down; below the road there is no room
            # above the sign, so the point touches its top.
            obj("Arrow", mesh("Mesh", [1, 1, 1], "Money", mesh="meshes/marker.json") + [
                comp("HoverAnimation", HoverDirection="Vertical", HoverDistance=0.2, Duration=0.7,
                     Ease="InOutSine")],
                position=[0, 3.6, 0] if next_side > 0 else [0, 3.0, -0.9], rotation=[180, 0, 0],
                scale=[1.3, 1.3, 1.3])],
            position=[next_x, 0.02, BAY_Z * next_side]),
        obj("Lot", [], lot(lay)),
        obj("Props", [], props + trees(lay)),
        hud(),
    ]
    return {"objects": objects}


ARROW_MESH = "meshes/arrow.json"


def arrow_mesh():
    # A flat arrow on the road pointing along +z: a shaft and a head, facing up.
    shaft, head, tip = 0.09, 0.26, 0.45
    outline = [(-shaft, -0.45), (shaft, -0.45), (shaft, 0.0), (-shaft, 0.0),
               (-head, 0.0), (head, 0.0), (0.0, tip)]
    vertices = [[x, 0.0, z] for x, z in outline]
    # Clockwise seen from above, the engine's front faces.
    indices = [0, 2, 1, 0, 3, 2, 4, 6, 5]
    return {"vertices": vertices, "normals": [[0, 1, 0]] * len(vertices), "indices": indices}


def wheel(name, pos, radius=0.32):
    return obj(name, mesh("Cylinder", [radius * 2, 0.25, radius * 2], "Tyre",
                          radius=radius), position=pos, rotation=[0, 0, 90])


# Seconds a car stays in its bay, by kind: longer stays for the bigger payouts.
PARK_SECONDS = {"Standart": [6, 9], "Electrical": [8, 11], "Bus": [10, 14]}


def car(name, kind, body_mat, length=3.2, width=1.5, height=1.1, speed=8):
    half = length / 2
    path = name + "/"
    return {"objects": [obj(name, [
        comp("SplineFollower", followSpeed=speed),
        comp("SplineSwitcher"),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("CarController", speed=speed, minMaxDuration=PARK_SECONDS[kind], carType=kind,
             leftWheel=path + "LeftWheel", rightWheel=path + "RightWheel",
             carPivotPoint=path + "carPivotPoint", childSpline=path + "Steering",
             fillImage=path + "TimerPanel/Fill", fillImageOutline=path + "TimerPanel/Outline")], [
        obj("Body", mesh("RoundedBox", [width, height * 0.55, length], body_mat, radius=0.15),
            position=[0, height * 0.45, 0]),
        obj("Cabin", mesh("RoundedBox", [width * 0.85, height * 0.45, length * 0.5], "CarGlass",
                          radius=0.12), position=[0, height * 0.95, -length * 0.05]),
        # On the "Car" layer, whose pairs with cars the physics leaves out: no car heeds a car.
        obj("Trigger", [comp("BoxCollider", isTrigger=True, size=[width, height, length],
                             center=[0, height / 2, 0])], layer="Car"),
        obj("LeftWheel", [], [wheel("Tyre", [0, 0, 0])], position=[-width / 2, 0.32, half * 0.62]),
        obj("RightWheel", [], [wheel("Tyre", [0, 0, 0])], position=[width / 2, 0.32, half * 0.62]),
        wheel("RearLeft", [-width / 2, 0.32, -half * 0.62]),
        wheel("RearRight", [width / 2, 0.32, -half * 0.62]),
        obj("Steering", [comp("SplineFollower", followSpeed=speed),
                         comp("SplineSwitcher")], [
            obj("Target", position=[0, 0, 2.0])]),
        obj("carPivotPoint", position=[0, 0, -half * 0.5]),
        world_canvas("TimerPanel", [0, height + 1.1, 0], [140, 140], [
            obj("Outline", [rect((0, 0), (140, 140)), image("Circle", DARK, False)]),
            obj("Fill", [rect((0, 0), (120, 120)),
                         image("Circle", GREEN, False, type="Filled", fillMethod="Radial360",
                               fillAmount=0)])], rotation=(0, 0, 0))
        | {"components": [rect((0, 0), (140, 140)), comp("Canvas", renderMode="WorldSpace"),
                          comp("LookAtConstraint", constraintActive=True)]},
        obj("Emoji", [comp("CarEmojiManager", happyParticles=[path + "Emoji/Happy"],
                           sadParticles=[path + "Emoji/Sad"])], [
            emoji("Happy", "Money", 1, height),
            emoji("Sad", "CarRed", -1, height)]),
    ])]}


def emoji(name, material, mood, height):
    # A round face beside the timer: two eyes and a mouth of three bars, its corners up (mood 1)
    # or down (-1). Cars park facing either way, so it has a face at the front and the back and
    # the camera always sees one.
    r = 0.3
    dark = "Tyre"
    corner = 0.035 * mood
    features = []
    for side, facing in (("Back", -1), ("Front", 1)):
        d = r * facing
        features += [
            obj(side + "EyeLeft", mesh("Sphere", [0.1, 0.1, 0.1], dark, radius=0.05),
                position=[-0.1, 0.08, d * 0.92]),
            obj(side + "EyeRight", mesh("Sphere", [0.1, 0.1, 0.1], dark, radius=0.05),
                position=[0.1, 0.08, d * 0.92]),
            obj(side + "Mouth", mesh("Box", [0.1, 0.04, 0.04], dark), position=[0, -0.1, d * 0.95]),
            obj(side + "MouthLeft", mesh("Box", [0.08, 0.04, 0.04], dark),
                position=[-0.08, -0.1 + corner, d * 0.93], rotation=[0, 0, -35 * mood]),
            obj(side + "MouthRight", mesh("Box", [0.08, 0.04, 0.04], dark),
                position=[0.08, -0.1 + corner, d * 0.93], rotation=[0, 0, 35 * mood]),
        ]
    return obj(name, [], [obj("Face", mesh("Sphere", [2 * r] * 3, material, radius=r), features)],
               position=[0.95, height + 1.3, 0], active=False)


def limb(name, pos, length, radius, material, rotation=(0, 0, 0)):
    # A pivot at the joint with the capsule hanging below it, so a swing turns about the joint.
    return obj(name, [], [obj("Mesh", mesh("Capsule", [radius * 2, length, radius * 2], material,
                                            radius=radius), position=[0, -length / 2, 0])],
               position=list(pos), rotation=list(rotation))


def swing(path, amplitude, phase):
    a, b = (amplitude, -amplitude) if phase == 0 else (-amplitude, amplitude)
    return {"path": path, "property": "localEulerAngles.x", "curve": {"keys": [
        {"time": 0, "value": a, "tangent": "Smooth"},
        {"time": 0.3, "value": b, "tangent": "Smooth"},
        {"time": 0.6, "value": a, "tangent": "Smooth"}]}}


def guard():
    walk = {"name": "Walk", "loop": True, "curves": [
        swing("LegLeft", 30, 0), swing("LegRight", 30, 1),
        swing("ArmLeft", 25, 1), swing("ArmRight", 25, 0)]}
    return {"objects": [obj("Guard", [
        comp("NavMeshAgent", stoppingDistance=0.1),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("CapsuleCollider", isTrigger=True, radius=GUARD_RADIUS),
        comp("StickmanController", agentSpeed=3.5),
        comp("SelectableUnit", selectBox="Guard/SelectBox"),
        comp("StickmanAnimationController")], [
        obj("SelectBox", mesh("Cylinder", [1.1, 0.04, 1.1], "Money", radius=0.55),
            position=[0, 0.03, 0], active=False),
        obj("Body", [comp("Animator", controller={
            "parameters": [{"name": "Walk", "type": "Float"}],
            "states": [
                {"name": "Idle", "transitions": [{"destination": "Walk", "duration": 0.1,
                    "conditions": [{"mode": "Greater", "parameter": "Walk", "threshold": 0.5}]}]},
                {"name": "Walk", "clip": walk, "transitions": [{"destination": "Idle",
                    "duration": 0.1,
                    "conditions": [{"mode": "Less", "parameter": "Walk", "threshold": 0.5}]}]}]})],
            [
            obj("Torso", mesh("Box", [0.5, 0.6, 0.3], "GuardVest"), position=[0, 1.05, 0]),
            obj("Stripe", mesh("Box", [0.52, 0.08, 0.32], "BayLine"), position=[0, 1.0, 0]),
            obj("Head", mesh("Sphere", [0.34, 0.34, 0.34], "GuardSkin", radius=0.17),
                position=[0, 1.56, 0]),
            obj("Cap", mesh("Cylinder", [0.36, 0.1, 0.36], "GuardTrousers", radius=0.18),
                position=[0, 1.72, 0]),
            limb("LegLeft", (-0.13, 0.75, 0), 0.7, 0.09, "GuardTrousers"),
            limb("LegRight", (0.13, 0.75, 0), 0.7, 0.09, "GuardTrousers"),
            limb("ArmLeft", (-0.33, 1.32, 0), 0.6, 0.07, "GuardVest"),
            limb("ArmRight", (0.33, 1.32, 0), 0.6, 0.07, "GuardVest"),
        ])])]}


CHECK = "--check" in sys.argv[1:]
stale = []


def option(name):
    args = sys.argv[1:]
    if name not in args:
        return None
    k = args.index(name)
    if k + 1 >= len(args):
        sys.exit("%s needs a value" % name)
    return args[k + 1]


def scaled_game_data():
    # The record's areas follow the scaled levels: the shipped ones, then more of them unbought.
    with open(os.path.join(ASSETS, "data", "GameData.json")) as f:
        data = json.load(f)
    for level, kinds in zip(data["levelData"], LEVELS):
        level["carParkObjects"] = [
            {"carParkID": n, "isBought": n <= level["startCarAreaCount"]}
            for n in range(1, len(kinds) * SCALE + 1)]
    return data


def write(rel, data):
    path = os.path.join(ROOT, rel)
    text = json.dumps(data, indent=1) + "\n"
    if CHECK:
        try:
            with open(path) as f:
                if f.read() == text:
                    return
        except OSError:
            pass
        stale.append(rel)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def boot_scene():
    # The sound player lives from here for the whole run; level scenes bring none.
    return {"objects": [
        obj("SceneLoader", [comp("SceneLoader", gameData={"asset": "data/GameData.json"})]),
        obj("Audio", [comp("AudioManager", audioPlay="Audio/Effects",
                           soundPlay="Audio/Background")], [
            obj("Effects", [comp("AudioSource", playOnAwake=False)]),
            obj("Background", [comp("AudioSource", playOnAwake=False, loop=True)])])]}


def main():
    write("scenes/Boot.json", boot_scene())
    write(ARROW_MESH, arrow_mesh())
    for level in range(1, len(LEVELS) + 1):
        write("scenes/Level%d.json" % level, level_scene(level))
    write("templates/Guard.json", guard())
    cars = {"CarRed": ("Standart", "CarRed"), "CarBlue": ("Standart", "CarBlue"),
            "CarWhite": ("Standart", "CarWhite"), "CarElectric": ("Electrical", "CarWhite")}
    for name, (kind, mat) in cars.items():
        write("templates/%s.json" % name, car(name, kind, mat))
    write("templates/Bus.json", car("Bus", "Bus", "CarYellow", length=3.9, width=1.8,
                                    height=1.8, speed=6))


if __name__ == "__main__":
    if option("--scale") is not None:
        SCALE = int(option("--scale")) if option("--scale").isdigit() else 0
        ROOT = option("--out")
        if SCALE < 1 or not ROOT or CHECK:
            sys.exit("--scale needs a whole number from 1 up and --out DIR, and no --check")
        shutil.copytree(ASSETS, ROOT, dirs_exist_ok=True)
        write("data/GameData.json", scaled_game_data())
    main()
    if stale:
        sys.exit("assets differ from tools/content/make_content.py (run it): " + ", ".join(stale))
