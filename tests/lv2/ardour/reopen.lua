-- Second run: the saved session again; the settings as they were saved, and noise through the track.
dofile(os.getenv("LUMI_ARDOUR_SCRIPTS") .. "/common.lua")
start_engine()
local s = load_session(os.getenv("LUMI_ARDOUR_SESSION"), "scope")
assert(s, "the session did not load")
local track = nil
for t in s:get_tracks():iter() do track = track or t end
assert(track, "the session has no track")
print("track", track:name(), track:n_inputs():n_audio(), track:n_outputs():n_audio())
local p = scope_plugin(track)
assert(p, "the plug-in is not on the track")
print("active", p:active())
print_settings(p, "restored")
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
s:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(1000000)
-- The level going into the track and coming out after the plug-in (and a fader at 0 dB).
for _, point in ipairs({ { "input", ARDOUR.MeterPoint.MeterInput }, { "output", ARDOUR.MeterPoint.MeterPostFader } }) do
  track:set_meter_point(point[2])
  ARDOUR.LuaAPI.usleep(600000)
  for ch = 0, 1 do
    print(string.format("peak %s %d %.2f", point[1], ch, track:peak_meter():meter_level(ch, ARDOUR.MeterType.MeterPeak)))
  end
end
s:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
close_session()
print("reopened")
quit()
