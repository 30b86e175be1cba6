#!/usr/bin/env python3
"""Writes the level scenes and templates in assets/ from one layout description.

The JSON files are the content the engine loads; this script only saves typing the same bay,
sign and button many times over. Edit the tables here, run it, and commit both.
    python3 tools/content/make_content.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# World layout: x runs across the screen, z away from the camera. The road runs along x at z = 0,
# the bays stand above it, the guards' booth and home grid below it.
BAY_WIDTH = 2.6
BAY_DEPTH = 4.4
BAY_Z = 4.2
ROAD_Z = 0.0
ROAD_WIDTH = 3.0
GRID_Z = -5.0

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


# Colours of the house palette for UI pieces drawn without a material.
GOLD = [1.0, 0.78, 0.16, 1]
PANEL = [0.13, 0.16, 0.22, 0.92]
WHITE = [1, 1, 1, 1]
DARK = [0.1, 0.1, 0.12, 1]
GREEN = [0.3, 0.78, 0.36, 1]


def bay_x(i, count):
    return (i - (count - 1) / 2.0) * BAY_WIDTH - BAY_WIDTH * 0.5


def road_ends(count):
    half = (count * BAY_WIDTH) / 2.0 + 6.0
    return -half, half


def area(level, i, kind, count):
    n = i + 1
    x = bay_x(i, count)
    base = "Areas/Area%d" % n
    enter, leave = road_ends(count)
    turn = [x - 1.6, 0, ROAD_Z]
    spot = [x, 0, BAY_Z]
    approach = [[enter, 0, ROAD_Z], [enter + 3.0, 0, ROAD_Z], turn, [x, 0, BAY_Z - 2.2], spot]
    exit1 = [spot, [x, 0, BAY_Z - 2.0], [x + 1.2, 0, ROAD_Z + 0.4]]
    exit2 = [[x + 1.2, 0, ROAD_Z + 0.4], [x + 3.0, 0, ROAD_Z], [leave, 0, ROAD_Z]]
    rejects = [[x + 1.8, 0, ROAD_Z - 1.6], [x + 4.0, 0, ROAD_Z - 2.6], [leave + 2, 0, ROAD_Z - 2.6]]
    reward_color = {"Standart": WHITE, "Electrical": [0.55, 0.9, 1, 1], "Bus": [1, 0.85, 0.4, 1]}
    price_sign = world_canvas("BuyArea", [0, 1.6, 0], [260, 200], [
        obj("Button", [rect((0, 0), (260, 200)), image("RoundedRect", GOLD),
                       comp("Button", targetGraphic=base + "/BuyArea/Button")], [
            label("Price", (0, -20), (240, 110), "$0", 80, DARK),
            label("Lock", (0, 60), (240, 60), "OPEN", 40, DARK)])])
    reserved = world_canvas("Reserved", [0, 1.6, 0], [240, 120], [
        obj("Pill", [rect((0, 0), (240, 120)), image("RoundedRect", PANEL, False)]),
        label("Money", (0, 0), (220, 100), "$50", 64, GOLD)], active=False)
    held_marker = obj("HeldMarker", mesh("Cylinder", [1.4, 0.05, 1.4], "GuardVest", radius=0.7),
                      position=[0, 0.04, -1.2], active=False)
    kind_sign = world_canvas("KindSign", [0, 0.05, 1.2], [200, 200], [
        obj("Icon", [rect((0, 0), (160, 160)),
                     image({"Standart": "Rect", "Electrical": "Circle", "Bus": "RoundedRect"}[kind],
                           reward_color[kind], False)])], rotation=(90, 0, 0))
    return obj("Area%d" % n, mesh("Box", [BAY_WIDTH - 0.3, 0.04, BAY_DEPTH],
                                   BAY_MATERIAL[kind]) + [
        comp("CarParkAreaController", isEmpty=True, carType=kind,
             spline=base + "/Approach", exitSpline1=base + "/Exit1", exitSpline2=base + "/Exit2",
             rejectPoints=[base + "/Reject%d" % k for k in (1, 2, 3)],
             meshMaterial=BAY_MATERIAL[kind], carParkObjects={"carParkID": n},
             buyArea=base + "/BuyArea", buyAreaLockButton=base + "/BuyArea/Button/Lock",
             reservedArea=base + "/Reserved", reservedAreaMoneyText=base + "/Reserved/Money")], [
        obj("Coll", [comp("BoxCollider", isTrigger=True, size=[BAY_WIDTH - 0.2, 1.0, BAY_DEPTH],
                          center=[0, 0.5, 0])], tag="CarParkAreaColl", layer="Ground"),
        obj("LineLeft", mesh("Box", [0.12, 0.02, BAY_DEPTH], "BayLine"),
            position=[-BAY_WIDTH / 2, 0.03, 0]),
        obj("LineRight", mesh("Box", [0.12, 0.02, BAY_DEPTH], "BayLine"),
            position=[BAY_WIDTH / 2, 0.03, 0]),
        price_sign, reserved, held_marker, kind_sign,
        # Paths and waypoints are children so the bay moves as one; their points are in world
        # space, so they sit at the origin of the bay's parent.
        obj("Approach", [spline(approach)], position=[-x, 0, -BAY_Z]),
        obj("Exit1", [spline(exit1)], position=[-x, 0, -BAY_Z]),
        obj("Exit2", [spline(exit2)], position=[-x, 0, -BAY_Z]),
        obj("Junction", [comp("Node", connections=[
            {"spline": "Road/Main", "pointIndex": 1 + i},
            {"spline": base + "/Approach", "pointIndex": 2}], hasSwitch=True, bridges=[
            {"active": True, "a": 0, "b": 1, "aToBDirection": "Forward",
             "bToADirection": "Backward"}])], position=[turn[0] - x, 0, -BAY_Z]),
    ] + [obj("Reject%d" % (k + 1), [comp("BoxCollider", isTrigger=True, size=[1.5, 1.5, 1.5])],
             position=[p[0] - x, 0, p[2] - BAY_Z], tag="RejectPoint")
         for k, p in enumerate(rejects)], position=[x, 0.02, BAY_Z])


def hud():
    up = "HUD/UpgradePanel"
    buttons = []
    for k, (name, title) in enumerate([("Add", "GUARD"), ("Speed", "SPEED"),
                                       ("Income", "INCOME")]):
        buttons.append(obj(name + "Button", [
            rect(((k - 1) * 340, 40), (300, 300)), image("RoundedRect", WHITE),
            comp("Button", targetGraphic="%s/%sButton" % (up, name),
                 colors={"normalColor": [0.32, 0.72, 0.35, 1],
                         "disabledColor": [0.55, 0.55, 0.58, 1]})], [
            label("Title", (0, 100), (280, 70), title, 52, WHITE),
            obj("Icon", [rect((0, 20), (110, 110)), image("Circle", WHITE, False)]),
            label("Level", (0, -50), (280, 60), "LV 1", 44, WHITE),
            label("Price", (0, -110), (280, 70), "$0", 56, GOLD)]))
    panel_clip = lambda name, a, b: {"name": name, "curves": [
        {"path": "", "property": "localPosition.y", "curve": {"keys": [
            {"time": 0, "value": a, "tangent": "Smooth"},
            {"time": 0.3, "value": b, "tangent": "Smooth"}]}}]}
    closed_y, open_y = -1160, -760
    panel = obj("UpgradePanel", [
        rect((0, closed_y), (1080, 460), anchor=(0.5, 0.5)),
        image("RoundedRect", PANEL, True),
        comp("Animator", controller={
            "parameters": [{"name": "Upgrade_UI_Open", "type": "Trigger"},
                           {"name": "Upgrade_UI_Close", "type": "Trigger"}],
            "states": [
                {"name": "Closed", "clip": panel_clip("Upgrade_UI_Close", open_y, closed_y),
                 "transitions": [{"destination": "Open", "conditions": [
                     {"mode": "If", "parameter": "Upgrade_UI_Open"}]}]},
                {"name": "Open", "clip": panel_clip("Upgrade_UI_Open", closed_y, open_y),
                 "transitions": [{"destination": "Closed", "conditions": [
                     {"mode": "If", "parameter": "Upgrade_UI_Close"}]}]}]})], buttons)
    settings_panel = obj("SettingsPanel", [rect((0, 300), (760, 560)),
                                           image("RoundedRect", PANEL, True)], [
        label("Title", (0, 200), (700, 100), "SETTINGS", 72, WHITE),
        toggle("Sound", (0, 40), "SOUND", "HUD/MuteButton"),
        toggle("Vibration", (0, -140), "VIBRATION", None, haptic=True)], active=False)
    settings_button = obj("SettingsButton", [
        rect((-110, -110), (160, 160), anchor=(1, 1)), image("Circle", PANEL, True),
        comp("Button", onClick=[])], [
        label("Gear", (0, 0), (150, 150), "*", 110, WHITE)])
    mute = obj("MuteButton", [
        rect((-110, -290), (160, 160), anchor=(1, 1)), image("Circle", PANEL, True),
        comp("Toggle", isOn=True, graphic="HUD/MuteButton/On", onValueChanged=[
            {"target": "Settings", "component": "SettingsManager", "method": "SoundChange"},
            {"target": "HUD/SettingsPanel/Sound", "component": "Toggle",
             "method": "SetIsOnWithoutNotify"}])], [
        obj("Off", [rect((0, 0), (90, 90)), image("Rect", [0.8, 0.3, 0.3, 1], False)]),
        obj("On", [rect((0, 0), (90, 90)), image("Circle", GREEN, False)])])
    money = obj("Money", [rect((0, -110), (420, 130), anchor=(0.5, 1)),
                          image("RoundedRect", PANEL, False)], [
        obj("Coin", [rect((-150, 0), (100, 100)), image("Circle", GOLD, False)]),
        label("Amount", (40, 0), (300, 110), "0", 72, WHITE)])
    open_button = obj("OpenPanelButton", [
        rect((0, 260), (360, 150), anchor=(0.5, 0)), image("RoundedRect", GREEN, True),
        comp("Button", targetGraphic="HUD/OpenPanelButton")], [
        label("Label", (0, 0), (340, 120), "UPGRADES", 56, WHITE)])
    tutorial = obj("TutorialHand", [rect((0, 0), (180, 180))], [
        obj("Hand", [rect((0, 0), (160, 160)), image("Circle", WHITE, False)])], active=False)
    collect = obj("MoneyCollect", [rect((0, 0), (100, 100))], [
        obj("Icon", [rect((0, 0), (90, 90)), image("Circle", GOLD, False)])], active=False)
    return obj("HUD", [
        comp("RectTransform"), comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=10),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1080, 1920],
             matchWidthOrHeight=0.5),
        comp("UIManager", transforms={"moneyIconPos": "HUD/Money/Coin",
                                      "moneyParent": "HUD/MoneyCollect",
                                      "moneyPos": "HUD/MoneyCollect/Icon"},
             gameobjects={"UpgradePanel": up}, texts={"moneyText": "HUD/Money/Amount"},
             openUpgradePanelButton="HUD/OpenPanelButton",
             addButton=up + "/AddButton", speedButton=up + "/SpeedButton",
             incomeButton=up + "/IncomeButton",
             addButtonLevelText=up + "/AddButton/Level",
             speedButtonLevelText=up + "/SpeedButton/Level",
             incomeButtonLevelText=up + "/IncomeButton/Level",
             addButtonPriceText=up + "/AddButton/Price",
             speedButtonPriceText=up + "/SpeedButton/Price",
             incomeButtonPriceText=up + "/IncomeButton/Price")],
        [money, panel, open_button, settings_button, mute, settings_panel, tutorial, collect])


def toggle(name, pos, title, mirror, haptic=False):
    path = "HUD/SettingsPanel/" + name
    bindings = [{"target": "Settings", "component": "SettingsManager",
                 "method": "HapticChange" if haptic else "SoundChange"}]
    if mirror:
        bindings.append({"target": mirror, "component": "Toggle",
                         "method": "SetIsOnWithoutNotify"})
    return obj(name, [rect(pos, (660, 160)), image("RoundedRect", [1, 1, 1, 0.08], True),
                      comp("Toggle", isOn=True, graphic=path + "/Switch/Knob",
                           onValueChanged=bindings)], [
        label("Label", (-120, 0), (400, 120), title, 56, WHITE),
        obj("Switch", [rect((200, 0), (200, 110)), image("RoundedRect", DARK, False)], [
            obj("Knob", [rect((45, 0), (100, 100)), image("Circle", GREEN, False)])])])


def level_scene(level):
    kinds = LEVELS[level - 1]
    count = len(kinds)
    enter, leave = road_ends(count)
    width = leave - enter
    end_x = bay_x(count, count) + 0.6
    grid_x = -3.0
    holes = [  # the booth and the sign posts are obstacles for the guards
        {"points": [[grid_x - 6.2, 0, GRID_Z - 1.2], [grid_x - 3.8, 0, GRID_Z - 1.2],
                    [grid_x - 3.8, 0, GRID_Z + 1.2], [grid_x - 6.2, 0, GRID_Z + 1.2]]}]
    props = [
        obj("SpinningSign", mesh("Box", [1.6, 1.0, 0.1], "Sign"), [
            obj("Coin", mesh("Cylinder", [0.6, 0.08, 0.6], "MoneyGold", radius=0.3) +
                [comp("HoverAnimation", HoverDirection="Vertical", HoverDistance=0.12, Duration=1.2,
                      Ease="InOutSine")],
                position=[0, 0.9, 0], rotation=[90, 0, 0])],
            position=[enter + 2.5, 2.2, -2.4]),
        obj("Post", mesh("Cylinder", [0.15, 1.7, 0.15], "Sign", radius=0.08),
            position=[enter + 2.5, 0.85, -2.4]),
    ]
    props[0]["components"].append(comp("RotationAnimation", RotationDirection="Y", Distance=360,
                                       Duration=4.0, LoopType="Restart", Ease="Linear"))
    for k in range(3):
        props.append(obj("Arrow%d" % (k + 1), mesh("Box", [0.5, 0.05, 0.9], "BayLine") + [
            comp("HoverAnimation", HoverDirection="Horizontal", HoverDistance=0.3, Duration=0.8,
                 Ease="InOutSine", Delay=0.25 * k)],
            position=[enter + 4 + 3 * k, 0.05, ROAD_Z]))
    objects = [
        obj("GameManager", [comp("GameManager", usingLevelData=level,
                                 nextLevelArea="NextLevelArea",
                                 nextLevelAreaButton="NextLevelArea/Sign/Button",
                                 nextLevelAreaText="NextLevelArea/Sign/Button/Price",
                                 gameData={"asset": "data/GameData.json"})]),
        obj("InputManager", [comp("InputManager")]),
        obj("Level", [comp("LevelData")]),
        obj("Settings", [comp("SettingsManager", SoundToggle="HUD/SettingsPanel/Sound",
                              HapticToggle="HUD/SettingsPanel/Vibration")]),
        obj("Pointer", [comp("UIUtilities")]),
        obj("Main Camera", [comp("Camera", fieldOfView=60, nearClipPlane=0.3,
                                 farClipPlane=200)],
            tag="MainCamera", position=[0, 12 + count * 1.3, -9 - count * 1.2],
            rotation=[50, 0, 0]),
        obj("Sun", [comp("Light", color=[1, 0.96, 0.88, 1], intensity=1.1,
                         shadowStrength=0.5)], rotation=[50, -30, 0]),
        obj("RenderSettings", [comp("RenderSettings", ambientColor=[0.55, 0.6, 0.68, 1],
                                    backgroundColor=[0.47, 0.74, 0.42, 1])]),
        obj("Ground", mesh("Plane", [width + 16, 1, 40], "Grass") + [
            comp("NavSurface", agentRadius=0.3, outlines=[{"points": [
                [enter, 0, -12], [leave, 0, -12], [leave, 0, BAY_Z + BAY_DEPTH / 2],
                [enter, 0, BAY_Z + BAY_DEPTH / 2]]}], holes=holes)], position=[0, 0, 0]),
        obj("Road", mesh("Box", [width + 4, 0.02, ROAD_WIDTH], "Asphalt") + [], [
            obj("Main", [spline([[enter, 0, ROAD_Z]] +
                                [[bay_x(i, count) - 1.6, 0, ROAD_Z] for i in range(count)] +
                                [[leave, 0, ROAD_Z]])], position=[0, 0, 0]),
            obj("CentreLine", mesh("Box", [width, 0.01, 0.1], "BayLine"), position=[0, 0.02, 0]),
            obj("Lot", mesh("Box", [count * BAY_WIDTH + 1, 0.02, BAY_DEPTH + 1], "Asphalt"),
                position=[bay_x(0, count) + (count - 1) * BAY_WIDTH / 2, 0, BAY_Z]),
        ], position=[0, 0.01, ROAD_Z]),
        obj("Gate", [], [
            obj("Post", mesh("Box", [0.4, 1.2, 0.4], "Barrier"), position=[0, 0.6, -1.7]),
            # Barrier: BarrierController goes on this object; the arm swings about its hinge.
            obj("Barrier", [], [
                obj("Arm", mesh("Box", [0.15, 0.15, 3.2], "Barrier"), position=[0, 0, 1.6]),
                obj("Trigger", [comp("BoxCollider", isTrigger=True, size=[1.0, 2.0, 3.0],
                                     center=[-0.8, 0, 1.6])])], position=[0, 1.1, -1.6])],
            position=[enter + 3.5, 0, ROAD_Z]),
        obj("Booth", mesh("Box", [2.0, 2.0, 2.0], "Panel"), [
            obj("Roof", mesh("Box", [2.4, 0.2, 2.4], "GuardVest"), position=[0, 1.1, 0])],
            position=[grid_x - 5, 1.0, GRID_Z]),
        obj("GuardSpawn1", position=[grid_x - 3.4, 0, GRID_Z - 0.5]),
        obj("GuardSpawn2", position=[grid_x - 3.4, 0, GRID_Z + 0.5]),
        obj("UnitSelections", [comp("UnitSelections"),
                               comp("UnitClick", clickable=1, ground=256)]),
        obj("UpgradeManager", [comp("UpgradeManager",
                                    stickmanPrefab={"template": "templates/Guard.json"},
                                    gridPos=[grid_x, 0, GRID_Z - 0.8], gridSize=[4, 2],
                                    gridSpace=1.6,
                                    stickmanSpawnPoints=["GuardSpawn1", "GuardSpawn2"])]),
        obj("HomeGrid", mesh("Box", [6.6, 0.02, 3.4], "Panel"),
            position=[grid_x + 2.4, 0.015, GRID_Z]),
        obj("CarManager", [comp("CarManager",
                                carStandartPrefabs=[{"template": t}
                                                    for t in CAR_TEMPLATES["Standart"]],
                                carElectricalPrefabs=[{"template": t}
                                                      for t in CAR_TEMPLATES["Electrical"]],
                                carBusPrefabs=[{"template": t} for t in CAR_TEMPLATES["Bus"]],
                                carParkAreas=["Areas/Area%d" % (i + 1) for i in range(count)],
                                carSpawnInterval=SPAWN_INTERVAL[level - 1],
                                rejectionRate=REJECTION_RATE[level - 1])]),
        obj("Areas", [], [area(level, i, k, count) for i, k in enumerate(kinds)]),
        obj("NextLevelArea", mesh("Box", [BAY_WIDTH + 0.6, 0.04, BAY_DEPTH], "ButtonEnabled"), [
            world_canvas("Sign", [0, 1.8, 0], [300, 260], [
                obj("Button", [rect((0, 0), (300, 260)), image("RoundedRect", GREEN),
                               comp("Button", targetGraphic="NextLevelArea/Sign/Button")], [
                    label("Title", (0, 70), (280, 80), "NEXT LEVEL", 44, WHITE),
                    label("Price", (0, -30), (280, 110), "$0", 80, WHITE)])]),
            obj("Arrow", mesh("Box", [0.5, 0.05, 0.9], "MoneyGold") + [
                comp("HoverAnimation", HoverDirection="Vertical", HoverDistance=0.2, Duration=0.7,
                     Ease="InOutSine")],
                position=[0, 3.4, 0])],
            position=[end_x + BAY_WIDTH / 2 + 0.3, 0.02, BAY_Z]),
        obj("Props", [], props),
        hud(),
    ]
    return {"objects": objects}


def wheel(name, pos, radius=0.32):
    return obj(name, mesh("Cylinder", [radius * 2, 0.25, radius * 2], "Asphalt",
                          radius=radius), position=pos, rotation=[0, 0, 90])


def car(name, kind, body_mat, length=3.6, width=1.7, height=1.1, speed=8, park=(6, 9)):
    half = length / 2
    path = name + "/"
    return {"objects": [obj(name, [
        comp("SplineFollower", follow=False, followSpeed=speed),
        comp("Rigidbody", isKinematic=True, useGravity=False)] +
        # CarController, SplineSwitcher (beside both followers) go here with the car's branch.
        [], [
        obj("Body", mesh("RoundedBox", [width, height * 0.55, length], body_mat, radius=0.15),
            position=[0, height * 0.45, 0]),
        obj("Cabin", mesh("RoundedBox", [width * 0.85, height * 0.45, length * 0.5], "Panel",
                          radius=0.12), position=[0, height * 0.95, -length * 0.05]),
        obj("Trigger", [comp("BoxCollider", isTrigger=True, size=[width, height, length],
                             center=[0, height / 2, 0])]),
        obj("LeftWheel", [], [wheel("Tyre", [0, 0, 0])], position=[-width / 2, 0.32, half * 0.62]),
        obj("RightWheel", [], [wheel("Tyre", [0, 0, 0])], position=[width / 2, 0.32, half * 0.62]),
        wheel("RearLeft", [-width / 2, 0.32, -half * 0.62]),
        wheel("RearRight", [width / 2, 0.32, -half * 0.62]),
        obj("Steering", [comp("SplineFollower", follow=False, followSpeed=speed)], [
            obj("Target", position=[0, 0, 2.0])]),
        obj("carPivotPoint", position=[0, 0, -half * 0.5]),
        world_canvas("TimerPanel", [0, height + 1.1, 0], [140, 140], [
            obj("Outline", [rect((0, 0), (140, 140)), image("Circle", DARK, False)]),
            obj("Fill", [rect((0, 0), (120, 120)),
                         image("Circle", GREEN, False, type="Filled", fillMethod="Radial360",
                               fillAmount=0)])], rotation=(0, 0, 0))
        | {"components": [rect((0, 0), (140, 140)), comp("Canvas", renderMode="WorldSpace"),
                          comp("LookAtConstraint", constraintActive=True)]},
        obj("Emoji", [], [
            obj("Happy", [], [obj("Face", mesh("Sphere", [0.5, 0.5, 0.5], "MoneyGold",
                                               radius=0.25))],
                position=[0, height + 1.8, 0], active=False),
            obj("Sad", [], [obj("Face", mesh("Sphere", [0.5, 0.5, 0.5], "CarBlue",
                                             radius=0.25))],
                position=[0, height + 1.8, 0], active=False)]),
    ])]}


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
        comp("CapsuleCollider", isTrigger=True, radius=0.3),
        comp("StickmanController", agentSpeed=3.5),
        comp("SelectableUnit", selectBox="Guard/SelectBox"),
        comp("StickmanAnimationController")], [
        obj("SelectBox", mesh("Cylinder", [1.1, 0.04, 1.1], "MoneyGold", radius=0.55),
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
            obj("Cap", mesh("Cylinder", [0.36, 0.1, 0.36], "Panel", radius=0.18),
                position=[0, 1.72, 0]),
            limb("LegLeft", (-0.13, 0.75, 0), 0.7, 0.09, "Panel"),
            limb("LegRight", (0.13, 0.75, 0), 0.7, 0.09, "Panel"),
            limb("ArmLeft", (-0.33, 1.32, 0), 0.6, 0.07, "GuardVest"),
            limb("ArmRight", (0.33, 1.32, 0), 0.6, 0.07, "GuardVest"),
        ])])]}


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    for level in range(1, len(LEVELS) + 1):
        write("scenes/Level%d.json" % level, level_scene(level))
    write("templates/Guard.json", guard())
    cars = {"CarRed": ("Standart", "CarRed"), "CarBlue": ("Standart", "CarBlue"),
            "CarWhite": ("Standart", "CarWhite"), "CarElectric": ("Electrical", "CarWhite")}
    for name, (kind, mat) in cars.items():
        write("templates/%s.json" % name, car(name, kind, mat))
    write("templates/Bus.json", car("Bus", "Bus", "CarYellow", length=6.0, width=2.0,
                                    height=1.8, speed=6))


if __name__ == "__main__":
    main()
