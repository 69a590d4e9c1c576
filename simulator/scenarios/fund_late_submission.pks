# Every fund order check is too late for the day: the client asks the user once and sends the
# order only on yes.
set fund.late on
end
