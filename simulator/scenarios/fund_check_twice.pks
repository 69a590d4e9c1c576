# Fund checks are answered twice: the client still sends one order per check.
set fund.check twice
end
