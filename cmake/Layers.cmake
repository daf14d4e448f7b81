# The libraries' layers, from the bottom up: platform <- store <- component
# libraries <- shell <- feature folders <- app. A component library holds
# pieces that many windows embed or call; a feature folder holds windows,
# links everything below it and opens other folders' windows only by name
# through the form registry.
set(VELMORA_COMPONENT_FOLDERS imaging tutorial site)
set(VELMORA_FEATURE_FOLDERS shopeditor widgets picspace website areadesigner sitecontent imageeditor)
