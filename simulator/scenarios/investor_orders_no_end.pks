# The order book queries are taken and never answered: the window waits for its timeout.
set drop ORBQRYRQ on
set drop SPORBQRYRQ on
end
