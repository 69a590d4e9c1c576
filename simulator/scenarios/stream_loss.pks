# The streaming connection is lost and its port refuses from now on: the client's reconnection
# attempts fail and it falls back to price queries on the price-query connection.
set port.stream refuse
inject drop stream
end
