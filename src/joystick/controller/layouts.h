// The element texts of the mappings that are generated for whole classes of devices.
#pragma once

namespace kiv::controller {

// The numbering that the HIDAPI and Android drivers share.
inline constexpr char kStandardLayout[] =
    "a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b9,leftstick:b7,"
    "lefttrigger:a4,leftx:a0,lefty:a1,rightshoulder:b10,rightstick:b8,righttrigger:a5,rightx:a2,righty:a3,start:b6,"
    "x:b2,y:b3,";

// Nintendo's other controllers, as the HIDAPI driver numbers them.
inline constexpr char kGameCubeLayout[] =
    "a:b0,b:b1,dpdown:b6,dpleft:b4,dpright:b5,dpup:b7,lefttrigger:a4,leftx:a0,lefty:a1~,rightshoulder:b9,"
    "righttrigger:a5,rightx:a2,righty:a3~,start:b8,x:b2,y:b3,";
// The remote alone: button numbers are those of the standard layout, with no shoulders, sticks,
// triggers or axes.
inline constexpr char kWiiRemoteLayout[] =
    "a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,start:b6,x:b2,y:b3,";
// The remote's layout plus one stick, a shoulder and a trigger, which is read from axis a4.
inline constexpr char kWiiNunchukLayout[] =
    "a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b9,lefttrigger:a4,leftx:a0,"
    "lefty:a1,start:b6,x:b2,y:b3,";
// This and the upright right layout divide the standard elements between them without overlap.
// Together with misc1 and the four paddles, they use the same numbers as the extras for a joined
// pair.
inline constexpr char kUprightLeftJoyConLayout[] =
    "back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,leftshoulder:b9,leftstick:b7,lefttrigger:a4,leftx:a0,"
    "lefty:a1,misc1:b15,paddle2:b17,paddle4:b19,";
inline constexpr char kUprightRightJoyConLayout[] =
    "a:b0,b:b1,guide:b5,rightshoulder:b10,rightstick:b8,righttrigger:a5,rightx:a2,righty:a3,start:b6,x:b2,y:b3,"
    "paddle1:b16,paddle3:b18,";
// Held sideways, one half acts as a small controller of its own: its stick is the left one, and it
// has face buttons and both shoulders but no d-pad or triggers.
inline constexpr char kSidewaysLeftJoyConLayout[] =
    "a:b0,b:b1,guide:b5,leftshoulder:b9,leftstick:b7,leftx:a0,lefty:a1,rightshoulder:b10,start:b6,x:b2,y:b3,"
    "paddle2:b17,paddle4:b19,";
// Differs from the left one only in its paddles, 1 and 3 instead of 2 and 4.
inline constexpr char kSidewaysRightJoyConLayout[] =
    "a:b0,b:b1,guide:b5,leftshoulder:b9,leftstick:b7,leftx:a0,lefty:a1,rightshoulder:b10,start:b6,x:b2,y:b3,"
    "paddle1:b16,paddle3:b18,";
inline constexpr char kNesLayout[] =
    "a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,leftshoulder:b9,rightshoulder:b10,start:b6,";
// The NES layout without back and start.
inline constexpr char kSecondFamicomLayout[] =
    "a:b0,b:b1,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,leftshoulder:b9,rightshoulder:b10,";
// The triggers are axes a4 and a5 even though no stick is mapped.
inline constexpr char kSnesLayout[] =
    "a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,leftshoulder:b9,lefttrigger:a4,rightshoulder:b10,"
    "righttrigger:a5,start:b6,x:b2,y:b3,";
// The standard layout without the right stick's two axes and its click, and with misc1 added.
inline constexpr char kN64Layout[] =
    "a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b9,leftstick:b7,"
    "lefttrigger:a4,leftx:a0,lefty:a1,rightshoulder:b10,righttrigger:a5,start:b6,x:b2,y:b3,misc1:b15,";
// Only the right trigger is mapped, and there is no back element.
inline constexpr char kGenesisLayout[] =
    "a:b0,b:b1,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b9,rightshoulder:b10,righttrigger:a5,"
    "start:b6,x:b2,y:b3,misc1:b15,";

// For the GUIDs of other platforms' drivers.
inline constexpr char kKindRLayout[] =
    "a:b0,b:b1,x:b2,y:b3,back:b6,guide:b10,start:b7,leftstick:b8,rightstick:b9,leftshoulder:b4,rightshoulder:b5,"
    "dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,"
    "righttrigger:a5,";
// The d-pad is four buttons running clockwise from up at b10 to left at b13, where the layout
// above uses a hat. Each stick lists its vertical axis first, a0 and a2, and "~" reverses it.
inline constexpr char kKindWLayout[] =
    "a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,leftstick:b8,rightstick:b9,leftshoulder:b4,rightshoulder:b5,dpup:b10,"
    "dpdown:b12,dpleft:b13,dpright:b11,leftx:a1,lefty:a0~,rightx:a3,righty:a2~,lefttrigger:a4,righttrigger:a5,";

}  // namespace kiv::controller
