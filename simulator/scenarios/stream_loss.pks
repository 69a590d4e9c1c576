# The streaming connection is lost and its port resets every new connection from now on. A
# client that looks for the stream elsewhere too (a server gone) falls back to price queries.
set port.stream refuse
inject drop stream
end
